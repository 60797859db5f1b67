#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/EngineRegistration.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/app/EngineRegistration.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "game/assets/ResourceMgr.h"
#include "game/boot/GameEntry.h"
#include "game/boot/RegisterGameComponents.h"
#include "game/home/BuildingSystem.h"
#include "game/home/CameraFollow.h"
#include "game/player/PlayerSystem.h"
#include "game/player/ScoreSystem.h"
#include "game/runner/LevelSystem.h"
#include "game/runner/character/Control.h"
#include "game/save/PlayerData.h"
#include "game/ui/SceneMgr.h"
#include "support/GameHarness.h"

// The game booted into the runner, then taken to the home scene as after a won level, with the
// character standing at the arrival in its home mode and control given (what the arrival does).
class HomeScene : public ::testing::Test {
protected:
    std::unique_ptr<poptown::test::GameHarness> harness_ = std::make_unique<poptown::test::GameHarness>();
    Control* control = nullptr;

    poptown::test::GameHarness& game() { return *harness_; }

    // Closes the game and starts it again `secondsLater` on the wall clock, on the same saves.
    void Restart(int64_t secondsLater) {
        const std::filesystem::path dir = game().dataDir();
        const int64_t now = game().wallClock().UtcSeconds();
        game().KeepDataDir(true);
        control = nullptr;
        harness_.reset();
        harness_ = std::make_unique<poptown::test::GameHarness>(dir);
        game().KeepDataDir(false);
        game().wallClock().Set(now + secondsLater);
    }

    // `before` runs on the loaded save before the home scene loads (popcorn carried, money, levels...).
    void EnterHome(const std::function<void()>& before = {}) {
        engine::Application::SetContentRoots({});
        engine::RegisterEngineComponents();
        RegisterGameComponents();
        engine::GameObject::Create("GameEntry")->AddComponent<GameEntry>();
        while (!LevelSystem::Instance && engine::Time::timeAsDouble() < 10) game().Frame();
        ASSERT_TRUE(LevelSystem::Instance);
        while (SceneMgr::Instance->isLoading() && engine::Time::timeAsDouble() < 20)
            game().Frame(); // the boot's hand-over
        // The home's guides take control while they run; tests that walk at once have seen them.
        engine::PlayerPrefs::SetInt("guide", 0b111110);
        if (before) before();
        bool home = false;
        const uint64_t token =
            SceneMgr::Instance->onHandOver.Add([&](ESCENEINDEX s) { home = home || s == ESCENEINDEX::HOME; });
        SceneMgr::Instance->LoadScene(ESCENEINDEX::HOME);
        for (int i = 0; i < 600 && !home; ++i) game().Frame();
        SceneMgr::Instance->onHandOver.Remove(token);
        ASSERT_TRUE(home) << "no hand-over to the home";
        game().Frame();
        control = FindControl();
        if (!control) Arrive();
        ASSERT_TRUE(control);
        PlayerSystem::Instance().canControl = true;
        game().Frame();
    }

    // The character's controller in its home mode at the origin, followed by the camera.
    void Arrive() {
        engine::GameObject* ins = ResourceMgr::Instance().SyncInstantiatePrefab(LevelSystem::controllerPath, nullptr);
        ASSERT_TRUE(ins);
        ins->transform()->SetPosition({0, 0, 0});
        control = ins->GetComponent<Control>();
        control->InitChar();
        if (auto* cam = engine::Camera::main())
            if (auto* follow = cam->GetComponent<CameraFollow>()) follow->target = engine::Ref<engine::GameObject>(ins);
    }

    static Control* FindControl() {
        for (auto* scene : {engine::SceneManager::GetActiveScene(), engine::SceneManager::persistentScene()})
            for (auto* root : scene->GetRootGameObjects())
                if (auto* c = root->GetComponentInChildren<Control>()) return c;
        return nullptr;
    }

    static engine::GameObject* FindObject(engine::Transform* t, const std::string& name) {
        if (t->gameObject()->name() == name) return t->gameObject();
        for (auto* c : t->children())
            if (auto* found = FindObject(c, name)) return found;
        return nullptr;
    }
    // The component T on the scene object named `objectName` (first found, depth first).
    template <class T>
    static T* Find(const std::string& objectName) {
        for (auto* root : engine::SceneManager::GetActiveScene()->GetRootGameObjects())
            if (auto* go = FindObject(root->transform(), objectName)) return go->GetComponent<T>();
        return nullptr;
    }

    glm::vec3 Position() const { return control->transform()->position(); }

    // Walks the character with the floating joystick until it stands within `near` of (x, z).
    bool WalkTo(float x, float z, float near = 0.4f, double seconds = 30) {
        const glm::vec2 start{540, 700};
        game().touch().Down(start);
        game().Frame();
        const double until = engine::Time::timeAsDouble() + seconds;
        bool arrived = false;
        while (engine::Time::timeAsDouble() < until) {
            const glm::vec3 p = Position();
            glm::vec2 d{x - p.x, z - p.z};
            const float dist = glm::length(d);
            if (dist < near) {
                arrived = true;
                break;
            }
            // Slow down near the goal: a short stick is still a full-speed walk, so stop early.
            d = d / dist * 60.0f;
            game().touch().Move(start + d);
            game().Frame();
        }
        game().touch().Up(start);
        game().Frame(2);
        return arrived;
    }

    // Waits (standing still) until `done` or the time runs out.
    bool WaitFor(const std::function<bool()>& done, double seconds) {
        const double until = engine::Time::timeAsDouble() + seconds;
        while (!done() && engine::Time::timeAsDouble() < until) game().Frame();
        return done();
    }

    std::vector<std::string> Analytics(const std::string& prefix) {
        std::vector<std::string> out;
        for (auto& a : game().host().Analytics())
            if (a.rfind(prefix, 0) == 0) out.push_back(a);
        return out;
    }
};
