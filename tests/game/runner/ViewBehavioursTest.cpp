/*
 * Runs view components and the player control switch through harness frames, then checks the
 * scales, tiling, rotations, flags and windows that result. Where a start value matters, the
 * object is inactive while its component is set up, and activation then starts the behaviour.
 * PlayerSystem is the shared state: camera moves are requested through it, and the right to
 * control is read back from it.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/PlayerSystem.h"
#include "game/home/CameraFollow.h"
#include "game/runner/track/MaterialSetTool.h"
#include "game/runner/RunnerLevelFixture.h"
#include "game/runner/character/TweeScale.h"
#include "game/runner/character/UIRotateForCamera.h"

namespace {

class ViewBehaviours : public ::testing::Test {
protected:
    poptown::test::GameHarness game;
};

TEST_F(ViewBehaviours, ScaleInStartsFromItsBeginOrTheCurrentScale) {
    for (bool zeroBegin : {true, false}) {
        engine::GameObject* go = engine::GameObject::Create("Pop");
        // Inactive while the component is added, so that beginScale already holds its value when
        // activation starts the scaling.
        go->SetActive(false);
        go->transform()->SetLocalScale(glm::vec3(3));
        auto* t = go->AddComponent<TweeScale>();
        t->beginScale = zeroBegin ? glm::vec3(0) : glm::vec3(0.5f);
        go->SetActive(true);
        // A zero beginScale counts as no start value, so the object keeps its scale of 3; 0.5
        // replaces that scale at once, before a frame has run.
        EXPECT_EQ(go->transform()->localScale(), zeroBegin ? glm::vec3(3) : glm::vec3(0.5f));
        game.Seconds(0.6);
        EXPECT_EQ(go->transform()->localScale(), glm::vec3(1));
    }
}

TEST_F(ViewBehaviours, TilingFollowsTheObjectsLength) {
    engine::GameObject* go = engine::GameObject::Create("Column");
    go->transform()->SetLocalScale({1, 1, 100});
    go->SetActive(false);
    auto* mesh = go->AddComponent<engine::MeshRenderer>();
    go->AddComponent<MaterialSetTool>();
    go->SetActive(true);
    EXPECT_FLOAT_EQ(mesh->material.mainTextureScale.x, 1);
    // The z scale of 100 becomes a y tiling of -7.68, while the x tiling stays at 1.
    EXPECT_FLOAT_EQ(mesh->material.mainTextureScale.y, -7.68f);
    engine::GameObject::Create("Bare")->AddComponent<MaterialSetTool>(); // no renderer: nothing
}

TEST_F(ViewBehaviours, BillboardsFaceTheCameraOrSpin) {
    engine::GameObject* camGo = engine::GameObject::Create("Cam");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<engine::Camera>();
    engine::GameObject* board = engine::GameObject::Create("Board");
    auto* r = board->AddComponent<UIRotateForCamera>();
    r->Camera = cam;
    r->state = UIRotateForCamera::State::Camera;
    game.Frame();
    // The camera stands at z = -10 and the board at the origin, so a forward of +z points away
    // from the camera.
    const glm::vec3 f = board->transform()->forward();
    EXPECT_NEAR(f.z, 1, 1e-5f); // its front (the -z face) looks at the camera
    r->state = UIRotateForCamera::State::Itself;
    r->speed = 90;
    game.Frame();
    // One frame at speed 90 carries forward from +z to +x, a quarter turn about the y axis.
    EXPECT_NEAR(board->transform()->forward().x, 1, 1e-4f);
}

TEST_F(ViewBehaviours, TheFollowCameraPerformsTheGuideMoves) {
    engine::GameObject* target = engine::GameObject::Create("Player");
    target->transform()->SetPosition({1, 0, 1});
    engine::GameObject* camGo = engine::GameObject::Create("Cam");
    auto* follow = camGo->AddComponent<CameraFollow>();
    follow->target = target;
    game.Frame();
    // The target at (1, 0, 1) plus an offset of (0, 5, 5).
    EXPECT_EQ(camGo->transform()->position(), glm::vec3(1, 5, 6));
    int arrived = 0;
    PlayerSystem::Instance().onHomeCameraMoveComplete.Add([&] { ++arrived; });
    PlayerSystem::Instance().MoveHomeCamera({20, 5, 20}, false);
    // The move is still under way after 1 second and has ended by 2.1; following is off meanwhile,
    // as it would pull the camera back to the target.
    game.Seconds(1);
    EXPECT_FALSE(follow->isFollowing);
    EXPECT_EQ(arrived, 0);
    game.Seconds(1.1);
    EXPECT_EQ(arrived, 1);
    EXPECT_NEAR(camGo->transform()->position().x, 20, 1e-4f);
    PlayerSystem::Instance().canControl = false;
    // The return move ends at the target's x of 1, switches following on again and gives control
    // back, which is why canControl is cleared first.
    PlayerSystem::Instance().MoveHomeCamera({}, true);
    game.Seconds(2.1);
    EXPECT_TRUE(follow->isFollowing);
    EXPECT_TRUE(PlayerSystem::Instance().canControl);
    EXPECT_NEAR(camGo->transform()->position().x, 1, 1e-4f);
}

class ControlSwitch : public RunnerLevel {};

TEST_F(ControlSwitch, ControlComesOnlyInARunningUnpausedLevelAndTheSettlementOpensOnceAfterAWin) {
    // A fatal failure inside Boot would only leave Boot; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(Boot(1));
    engine::GameObject* panel = engine::GameObject::Create("Panel");
    auto* sw = panel->AddComponent<SetPlayerControl>();
    EXPECT_FALSE(PlayerSystem::Instance().canControl); // START
    level->InGaming();
    level->Pause();
    // A paused level refuses control, yet the score label is shown all the same.
    sw->SetControl();
    EXPECT_FALSE(PlayerSystem::Instance().canControl);
    EXPECT_TRUE(Model()->ScoreLabelShown());
    level->isPaused = false;
    sw->SetControl();
    EXPECT_TRUE(PlayerSystem::Instance().canControl);
    panel->SetActive(false); // not won: nothing
    EXPECT_FALSE(Opened(EWINDOWINDEX::SUCCESS));
    level->SuccessLevel();
    // Shown again so that the next line is a real change to inactive, this time with the level
    // won.
    panel->SetActive(true);
    panel->SetActive(false);
    EXPECT_TRUE(Opened(EWINDOWINDEX::SUCCESS));
    const size_t open = UIWindowMgr::Instance().openedWindowList.size();
    sw->SetNoControl();
    EXPECT_EQ(UIWindowMgr::Instance().openedWindowList.size(), open);
}

} // namespace
