#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/EngineRegistration.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/ComponentRegistry.h"
#include "game/boot/GameBoot.h"
#include "game/player/PlayerSystem.h"
#include "game/runner/character/CharacterModel.h"
#include "game/runner/character/Control.h"
#include "game/runner/LevelSystem.h"
#include "game/runner/track/PlateSystem.h"
#include "game/player/ScoreSystem.h"
#include "game/runner/character/SetPlayerControl.h"
#include "game/save/PlayerData.h"
#include "game/ui/UIWindowMgr.h"
#include "support/GameHarness.h"

// The game booted from its entry object into the runner scene with the built content.
class RunnerLevel : public ::testing::Test {
protected:
    poptown::test::GameHarness game;
    LevelSystem* level = nullptr;
    Control* control = nullptr;

    // Boots and waits for the level object; `before` runs on the fresh save before the boot.
    void Boot(int levelId = 1) {
        engine::Application::SetContentRoots({}); // the built content, whatever a test before set
        GameBoot::Register();
        PlayerData::Instance().nMaxLevelID = levelId;
        engine::Random::InitState(static_cast<uint64_t>(levelId) * 7919u); // the same gate draws every run
        ASSERT_TRUE(GameBoot::Boot());
        while (!LevelSystem::Instance && engine::Time::timeAsDouble() < 10) game.Frame();
        ASSERT_TRUE(LevelSystem::Instance);
        level = LevelSystem::Instance.get();
        control = level->controller.get();
        ASSERT_TRUE(control);
        game.Frame();
    }
    // What the battle window's first tap does: the run starts and the running panel hands control over.
    void StartRun() {
        level->InGaming();
        engine::GameObject* panel = engine::GameObject::Create("RunningPanel");
        panel->SetActive(false);
        panel->AddComponent<SetPlayerControl>();
        panel->SetActive(true);
    }
    bool Opened(EWINDOWINDEX id) const {
        const auto& l = UIWindowMgr::Instance().openedWindowList;
        return std::find(l.begin(), l.end(), static_cast<int>(id)) != l.end();
    }
    CharacterModel* Model() const {
        auto* root = PlayerSystem::Instance().charRoot.get();
        return root ? root->GetComponentInChildren<CharacterModel>(true) : nullptr;
    }
    std::vector<std::string> Parkour() {
        std::vector<std::string> out;
        for (auto& a : game.host().Analytics())
            if (a.rfind("ud_", 0) == 0) out.push_back(a);
        return out;
    }
    float X() const { return control->transform()->position().x; }
    // Drags the first finger toward world x `target` for one frame (a finger already down).
    void SteerToward(float target) {
        const float dx = std::clamp((target - X()) * 8.0f, -60.0f, 60.0f);
        finger_.x = std::clamp(finger_.x + dx, 1.0f, 1079.0f);
        if (finger_.x <= 1.0f || finger_.x >= 1079.0f) { // out of room: lift and start again in the middle
            game.touch().Up(finger_);
            game.Frame();
            finger_ = {540, 600};
            game.touch().Down(finger_);
        } else {
            game.touch().Move(finger_);
        }
        game.Frame();
    }
    void FingerDown() {
        finger_ = {540, 600};
        game.touch().Down(finger_);
        game.Frame();
    }
    void FingerUp() {
        game.touch().Up(finger_);
        game.Frame(2);
    }
    void SwipeUp() {
        game.touch().Move(finger_ + glm::vec2(0, 120));
        finger_ += glm::vec2(0, 120);
        game.Frame();
    }

    glm::vec2 finger_{540, 600};
};
