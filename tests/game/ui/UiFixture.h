#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "engine/app/EngineRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/ComponentRegistry.h"
#include "game/boot/GameBoot.h"
#include "game/tables/CsvManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIEventSystem.h"
#include "game/services/AudioMgr.h"
#include "game/services/MonoFuncMgr.h"
#include "game/ui/CameraMgr.h"
#include "game/ui/SceneMgr.h"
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
        GameBoot::Register();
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

    // The managers the entry behaviour puts on its object.
    SceneMgr& Managers() {
        auto* go = engine::GameObject::Create("Managers");
        go->AddComponent<CameraMgr>();
        auto* scenes = go->AddComponent<SceneMgr>();
        go->AddComponent<AudioMgr>();
        go->AddComponent<MonoFuncMgr>();
        scenes->onHandOver.Add([this](ESCENEINDEX s) {
            handOvers.push_back(s);
            handOverTime = engine::Time::timeAsDouble();
        });
        return *scenes;
    }
    // Requests the scene and steps frames until its hand-over (at most 10 s).
    void LoadAndWait(ESCENEINDEX scene) {
        SceneMgr::Instance->LoadScene(scene);
        WaitHandOver();
        ASSERT_EQ(handOvers.back(), scene);
    }
    // Steps frames until the running load hands over (at most 10 s).
    void WaitHandOver() {
        const size_t before = handOvers.size();
        for (int i = 0; i < 600 && handOvers.size() == before; ++i) h.Frame();
        ASSERT_EQ(handOvers.size(), before + 1) << "no hand-over";
    }
    // A tap at the centre of the button, through the screen's touch handling.
    static void Tap(const engine::Ref<engine::Button>& button) {
        ASSERT_TRUE(button);
        const auto* g = button->GetComponent<engine::Graphic>();
        ASSERT_NE(g, nullptr);
        engine::UIEventSystem::Click(g->worldRect().center());
    }

    std::vector<std::string> destroyed; // outlives the harness, which destroys what is left
    std::vector<ESCENEINDEX> handOvers;
    double handOverTime = -1;
    GameHarness h;
};

} // namespace poptown::test
