#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/ComponentRegistry.h"
#include "game/core/RegisterGameComponents.h"
#include "game/tables/CsvManager.h"
#include "game/ui/UIWindowMgr.h"
#include "support/GameHarness.h"

namespace poptown::test {

// Notes when its object is destroyed, to see the order in which windows go.
struct DestroyRecorder : engine::Behaviour {
    std::vector<std::string>* journal = nullptr;
    std::string label;
    void OnDestroy() override {
        if (journal) journal->push_back(label);
    }
    POPTOWN_COMPONENT(DestroyRecorder, engine::Behaviour)
};

// A fresh game with the built tables and content, and the window manager at hand.
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        engine::PlayerPrefs::ResetForTests();
        engine::RegisterEngineComponents();
        RegisterGameComponents();
        CsvManager::PreloadAssets();
    }
    ~UiTest() override { engine::PlayerPrefs::ResetForTests(); }

    UIWindowMgr& windows() { return UIWindowMgr::Instance(); }
    UIBaseWindowViewModel* Open(EWINDOWINDEX id, EWINDOWOPENMODE mode = EWINDOWOPENMODE::NORMAL) {
        return windows().OpenUI(id, mode);
    }
    std::vector<int> Stack() { return windows().openedWindowList; }
    static int I(EWINDOWINDEX id) { return static_cast<int>(id); }
    static bool Shown(UIBaseWindowViewModel* w) { return w && w->gameObject()->activeSelf(); }
    // Records the destruction of the window under `label`.
    void Watch(UIBaseWindowViewModel* w, const std::string& label) {
        auto* r = w->gameObject()->AddComponent<DestroyRecorder>();
        r->journal = &destroyed;
        r->label = label;
    }

    std::vector<std::string> destroyed; // outlives the harness, which destroys what is left
    GameHarness h;
};

} // namespace poptown::test
