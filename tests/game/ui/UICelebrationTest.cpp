/*
 * Runs a UICelebration on a bare canvas and checks its pieces after the first frame, just before
 * the end of its lifetime and just after it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UICelebration.h"
#include "support/GameHarness.h"

// The win's confetti and coins fly for their lifetime, fade out and leave nothing behind; the game's
// own random draws are not touched.
TEST(UICelebration, BurstsFadesAndCleansUpWithoutTouchingTheGamesDraws) {
    poptown::test::GameHarness game;
    auto* root = engine::GameObject::Create("Window");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    auto* holder = engine::GameObject::Create("Celebration", root->transform());
    holder->AddComponent<engine::RectTransform>()->Stretch();
    engine::Random::InitState(7);
    // The first number that seed 7 gives. The seed is set again below, so the last check gets this
    // same number only if the celebration drew nothing from the shared generator; a single draw
    // would move it on to the next one.
    const float expected = [] {
        engine::Random::InitState(7);
        return engine::Random::value();
    }();
    engine::Random::InitState(7);
    auto* party = holder->AddComponent<UICelebration>();
    game.Frame();
    EXPECT_EQ(party->pieceCount(), party->confetti + party->coins);
    EXPECT_EQ(static_cast<int>(holder->GetComponentsInChildren<engine::Image>().size()), party->confetti + party->coins);
    // Stops 0.1 s before the end, when the pieces still exist but have to be more than half faded.
    game.Seconds(party->lifetime - 0.1);
    for (auto* image : holder->GetComponentsInChildren<engine::Image>()) EXPECT_LT(image->color.a, 0.5f);
    game.Seconds(0.3);
    EXPECT_EQ(party->pieceCount(), 0);
    EXPECT_TRUE(holder->GetComponentsInChildren<engine::Image>().empty());
    EXPECT_FLOAT_EQ(engine::Random::value(), expected);
}
