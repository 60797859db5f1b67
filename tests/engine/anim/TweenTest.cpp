/*
 * Runs tweens on transforms under harness time and checks where they end, when they call back and
 * what stops them. Each tween starts from the value its target has at the time and advances as
 * frames are stepped. The last test needs no frames: it evaluates the ease curves directly at both
 * ends.
 */
#include <gtest/gtest.h>

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/GameHarness.h"

using namespace engine;

namespace {
class TweenTest : public ::testing::Test {
protected:
    poptown::test::GameHarness game;
};
} // namespace

TEST_F(TweenTest, MoveEndsOnTargetAndCallsBackOnce) {
    Transform* t = GameObject::Create("Camera")->transform();
    t->SetPosition({0, 0, 0});
    int done = 0;
    Tween::Move(t, {10, 0, 0}, 2.0f)->OnComplete([&] { ++done; });
    game.Seconds(1.0);
    EXPECT_NEAR(t->position().x, 7.5f, 0.2f); // the default OutQuad is 3/4 there at half time
    EXPECT_EQ(done, 0);
    // The total is now 2.05 s, a little over the 2 s duration, so frame rounding cannot leave the
    // tween unfinished.
    game.Seconds(1.05);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(t->position().x, 10.0f);
    game.Seconds(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, ScaleStartsFromTheCurrentScaleWithTheChosenEase) {
    Transform* t = GameObject::Create("Popup")->transform();
    t->SetLocalScale(glm::vec3(2));
    auto tw = Tween::Scale(t, 4.0f, 1.0f);
    tw->SetEase(Ease::Linear);
    game.Seconds(0.5);
    // Linear from 2 to 4 is at 3 after half the time.
    EXPECT_NEAR(t->localScale().x, 3.0f, 0.05f);
    // Killing with true jumps to the end value instead of leaving the scale near 3.
    tw->Kill(true);
    EXPECT_TRUE(tw->IsComplete());
    EXPECT_FLOAT_EQ(t->localScale().z, 4.0f);
}

TEST_F(TweenTest, DestroyedTargetEndsSilentlyAndTimeScaleZeroHolds) {
    GameObject* go = GameObject::Create("Coin");
    bool called = false;
    Tween::LocalMove(go->transform(), {0, 5, 0}, 0.5f)->OnComplete([&] { called = true; });
    Object::Destroy(go);
    game.Seconds(1);
    EXPECT_FALSE(called);

    Transform* t = GameObject::Create("Menu")->transform();
    Time::SetTimeScale(0);
    auto scaled = Tween::LocalMove(t, {1, 0, 0}, 0.5f);
    Transform* u = GameObject::Create("Menu2")->transform();
    auto unscaled = Tween::LocalMove(u, {1, 0, 0}, 0.5f);
    // This tween ignores the time scale, so it finishes while the other one stays at its start.
    unscaled->SetUpdate(true);
    game.Seconds(1);
    EXPECT_TRUE(scaled->IsActive());
    EXPECT_FLOAT_EQ(t->localPosition().x, 0.0f);
    EXPECT_TRUE(unscaled->IsComplete());
    // The scale is set through a static call, not on an object of this test, so it is put back.
    Time::SetTimeScale(1);
}

TEST_F(TweenTest, EasesStartAtZeroAndEndAtOne) {
    // Going through the reflected values covers each listed ease without naming it here.
    for (const auto& [name, value] : EnumInfo<Ease>().values) {
        const Ease e = static_cast<Ease>(value);
        EXPECT_NEAR(Evaluate(e, 0), 0.0f, 1e-4) << name;
        EXPECT_NEAR(Evaluate(e, 1), 1.0f, 1e-4) << name;
    }
}
