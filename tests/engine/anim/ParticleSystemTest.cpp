#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "support/GameHarness.h"

using namespace engine;

TEST(ParticleSystemTest, BurstsAppearAtTheirTimesAndFadeOut) {
    poptown::test::GameHarness game;
    Random::InitState(7);
    const uint32_t gameDraw = [] { Random::InitState(7); return Random::Next(); }();
    Random::InitState(7);
    auto* ps = GameObject::Create("Spray")->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->bursts = {{0.5f, 5}, {0, 10}};
    ps->maxParticles = 12;
    ps->startLifetime = 0.4f;
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 10);
    game.Seconds(0.55); // the first ten are gone, the second burst is capped by nothing now
    EXPECT_EQ(ps->particleCount(), 5);
    game.Seconds(0.5);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsShowing());
    EXPECT_EQ(Random::Next(), gameDraw); // effects leave the game's random stream alone
}

TEST(ParticleSystemTest, EmitRespectsTheCap) {
    poptown::test::GameHarness game;
    auto* ps = GameObject::Create("Spray")->AddComponent<ParticleSystem>();
    ps->maxParticles = 3;
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 3);
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
}

// Counts from content that no int holds (found by fuzzing the prefab loader): the cap, or nothing.
TEST(ParticleSystemTest, HugeInfiniteAndNaNCountsAreTakenWithinTheCap) {
    poptown::test::GameHarness game;
    const struct {
        float count;
        int shown;
    } cases[] = {{3e38f, 4}, {INFINITY, 4}, {-INFINITY, 0}, {NAN, 0}, {-5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        auto* ps = GameObject::Create("Spray")->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->maxParticles = 4;
        ps->bursts = {{0, c.count}};
        ps->rateOverTime = c.count;
        ps->Play();
        game.Frame(2);
        EXPECT_EQ(ps->particleCount(), c.shown);
    }
}
