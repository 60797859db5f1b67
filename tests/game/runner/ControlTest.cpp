/*
 * Drives the runner's character controller through a booted level 1 and reads back its speed,
 * position and state. The first fixture starts a run and steps one frame, so steering, jumping,
 * reviving and winning act on a moving track. The second skips the run and switches the controller
 * to its home mode. Touches go in through the simulated screen and reach the controller on the
 * next frame, so a frame has to come between a touch and its check.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/runner/RunnerLevelFixture.h"

using ELS = LevelSystem::ELEVELSTATE;

namespace {

class ControlTest : public RunnerLevel {
protected:
    void SetUp() override {
        // A fatal assertion inside Boot only leaves Boot itself. The wrapper ends SetUp too, so no
        // run is started on a level that failed to load.
        ASSERT_NO_FATAL_FAILURE(Boot(1));
        StartRun();
        game.Frame();
    }
};

TEST_F(ControlTest, TheTrackEdgesHoldTheCharacterAndSteeringIsCut) {
    struct Case {
        float x, expectedX;
        bool stopped;
    };
    // The edge itself still belongs to the track: -4 stays put and keeps its speed of 7, while 4.3
    // and -5 are pulled back to 4 and -4 and lose it.
    for (const Case c : {Case{4.3f, 4, true}, Case{-4.0f, -4.0f, false}, Case{-5, -4, true}}) {
        SCOPED_TRACE(c.x);
        control->MoveSpeed.x = 7;
        control->transform()->SetPosition({c.x, 0, 0});
        control->ControlInBattle();
        EXPECT_FLOAT_EQ(X(), c.expectedX);
        EXPECT_EQ(control->MoveSpeed.x, c.stopped ? 0.0f : 7.0f);
    }
    control->transform()->SetPosition({0, 0, 0});
    control->horizontalSpeed = 10;
    FingerDown();
    game.touch().Move(finger_ + glm::vec2(-50, 0));
    game.Frame();
    EXPECT_EQ(control->MoveSpeed.x, -100); // -500 cut to the largest speed
    game.Frame(); // a finger held still stops the sideways motion at once
    EXPECT_EQ(control->MoveSpeed.x, 0);
}

TEST_F(ControlTest, OnlyARunningCharacterJumpsAndTheJumpIsCapped) {
    ASSERT_EQ(control->state, Control::STATE::MOVE);
    control->jumpInitialSpeed = 12;
    FingerDown();
    SwipeUp();
    EXPECT_EQ(control->state, Control::STATE::JUMP);
    EXPECT_FLOAT_EQ(control->rig->velocity.y, 12);
    EXPECT_TRUE(control->animator->GetBool("IsJump"));
    SwipeUp(); // in the air: nothing
    EXPECT_LE(control->rig->velocity.y, 12);
    game.Seconds(0.4);
    EXPECT_EQ(control->state, Control::STATE::DOWN);
    game.Seconds(0.6);
    EXPECT_EQ(control->state, Control::STATE::MOVE); // landed on the plate
    EXPECT_FALSE(control->animator->GetBool("IsJump"));
    control->jumpInitialSpeed = 500;
    SwipeUp();
    EXPECT_FLOAT_EQ(control->rig->velocity.y, 100);
}

TEST_F(ControlTest, AReviveClearsANegativeScoreToZeroAndWithoutAnObstacleLeavesTheTrack) {
    // Taken before the pause, because a revive with no obstacle must move neither the plates nor
    // the character.
    const float plateZ = PlateSystem::Instance().inGamePlateModelList[0].ins->transform()->position().z;
    const glm::vec3 at = control->transform()->localPosition();
    level->Pause();
    EXPECT_EQ(PlateSystem::Instance().speed, 0);
    // Takes off 5 more than there is, so the score ends below zero whatever the run had gathered.
    ScoreSystem::Instance().DoSubstract(ScoreSystem::Instance().curScore() + 5);
    control->ContinuePoint();
    EXPECT_EQ(ScoreSystem::Instance().curScore(), 0);
    EXPECT_EQ(PlateSystem::Instance().inGamePlateModelList[0].ins->transform()->position().z, plateZ);
    EXPECT_EQ(control->transform()->localPosition(), at);
    EXPECT_TRUE(PlayerSystem::Instance().canControl);
    // The death rule leaves 0 behind: the revive resumes from 0, and a positive score is kept.
    control->ContinuePoint();
    EXPECT_EQ(ScoreSystem::Instance().curScore(), 0);
    ScoreSystem::Instance().DoPlus(7);
    control->ContinuePoint();
    EXPECT_EQ(ScoreSystem::Instance().curScore(), 7);
}

TEST_F(ControlTest, TheReviveShiftLeavesALevelObstaclesFarEndOneUnitBehind) {
    EXPECT_FLOAT_EQ(Control::ReviveShift(4, 10, 10), 3); // far end at 12, shifted to 9
    // The obstacle's far end is again 10 + 4 / 2 = 12, but the character now stands at 12. One
    // unit behind it is 11, so a shift of 1 is enough.
    EXPECT_FLOAT_EQ(Control::ReviveShift(4, 12, 10), 1);
}

TEST_F(ControlTest, WinningStopsTheTrackRecentresAndCheers) {
    control->transform()->SetLocalPosition({2, 0.5f, 0});
    level->SuccessLevel();
    EXPECT_EQ(control->transform()->localPosition(), glm::vec3(0));
    EXPECT_FALSE(PlayerSystem::Instance().canControl);
    EXPECT_TRUE(control->animator->GetTrigger("CheerUp"));
    level->FailedLevel();
    EXPECT_EQ(level->curState, ELS::FAILED);
}

TEST_F(ControlTest, TheCameraFollowsSixtyPercentSideways) {
    control->transform()->SetLocalPosition({2, 0, 0});
    game.Frame(3);
    EXPECT_NEAR(level->cam->transform()->position().x, 0.6f * X(), 1e-4f);
}

// The home's floating joystick, on a controller outside the runner scene.
class HomeJoystick : public RunnerLevel {
protected:
    // A 5 px joystick, in control.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Boot(1));
        control->eplayercontrolstate = Control::EPLAYERCONTROLTYPE::ISHOME;
        control->minPadScale = 5;
        control->maxPadScale = 5;
        PlayerSystem::Instance().canControl = true;
    }
};

TEST_F(HomeJoystick, TheOriginFollowsAFarFingerAndANearFingerDoesNotWalk) {
    game.touch().Down({500, 500});
    game.Frame();
    EXPECT_EQ(control->startPos, glm::vec2(500, 500));
    game.touch().Move({504, 500});
    game.Frame();
    EXPECT_EQ(control->MoveSpeed, glm::vec3(0));
    game.touch().Move({520, 500});
    game.Frame();
    EXPECT_GT(control->MoveSpeed.x, 0);
    EXPECT_FLOAT_EQ(control->startPos.x, 515);
    // The origin was dragged to 520 - 5 = 515, so the finger at 517 is only 2 px from it. The 5 px
    // limit decides whether a walk starts, not whether it goes on.
    const glm::vec3 walking = control->MoveSpeed;
    game.touch().Move({517, 500}); // back within 5 px: keeps walking
    game.Frame();
    EXPECT_EQ(control->MoveSpeed, walking);
    game.touch().Up({517, 500});
    game.Frame(2);
    EXPECT_EQ(control->MoveSpeed, glm::vec3(0));
}

// A held stick faces the character its way in every frame, also after something else turned it or
// the body under it.
TEST_F(HomeJoystick, AHeldStickKeepsTheCharacterFacingItsWay) {
    engine::GameObject* model = PlayerSystem::Instance().charPrefab.get();
    ASSERT_TRUE(model && model->transform()->parent());
    const glm::quat east = glm::quatLookAtLH(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0));
    auto facesEast = [&] {
        const glm::quat q = model->transform()->rotation();
        // A quaternion and its negative are the same turn, so the sign of the dot product is
        // dropped.
        return std::fabs(glm::dot(q, east)) > 1 - 1e-5f;
    };
    game.touch().Down({500, 500});
    game.Frame();
    game.touch().Move({520, 500});
    game.Frame();
    EXPECT_TRUE(facesEast());
    game.Frame(2); // held still
    EXPECT_TRUE(facesEast());
    model->transform()->SetRotation(glm::quat(1, 0, 0, 0));
    game.Frame();
    EXPECT_TRUE(facesEast()) << "turned from outside";
    // Turning the parent changes the model's world rotation while its local one stays the same. A
    // facing written only when the stick moves would be lost here.
    model->transform()->parent()->SetRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
    game.Frame();
    EXPECT_TRUE(facesEast()) << "the body under it turned";
    game.touch().Up({520, 500});
    game.Frame();
}

} // namespace
