/*
 * Exercises the player hub away from a real level: pile sizes, vibration, control, money, guides
 * and the effects shown at the character. The pile functions are static and need no setup; the
 * rest works on the PlayerSystem singleton that the harness provides for each test. The
 * EffectAnchor stands in for the character, so effects and tips have somewhere to appear, and the
 * harness clock drives cool-downs and display times.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/prefs/PlayerPrefs.h"
#include "game/player/PlayerSystem.h"
#include "game/runner/RunnerFixtures.h"
#include "game/save/PlayerData.h"
#include "game/player/ScoreSystem.h"
#include "game/services/MonoFuncMgr.h"
#include "engine/assets/AssetDatabase.h"
#include "support/GameHarness.h"

namespace {

class PlayerSystemTest : public ::testing::Test {
protected:
    poptown::test::GameHarness game;
    EffectAnchor anchor;
};

TEST_F(PlayerSystemTest, PileNumbersFollowTheScoreAndTheBalance) {
    struct Case {
        int value, limit, score, money;
    };
    // With a limit of 2500 the pile grows at each quarter: 625 starts pile 2 and 1875 starts pile
    // 4, where it stops however high the value. Zero, negative values and a limit of 0 give a pile
    // from 0 to 1, as listed.
    for (const Case c : {Case{0, 2500, 0, 0}, Case{1, 3, 1, 1}, Case{-5, 2500, 1, 0}, Case{624, 2500, 1, 2},
                         Case{625, 2500, 2, 2}, Case{1875, 2500, 4, 4}, Case{99999, 2500, 4, 4}, Case{5, 0, 0, 1}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(PlayerSystem::ScorePileNumber(c.value, c.limit), c.score);
    }
    struct Money {
        int m, limit, pile;
    };
    // Here the steps are thirds: with a limit of 300, 99 gives 1, 100 gives 2, 299 gives 3 and the
    // full 300 gives 4. A limit of 2 has no whole third, and positive amounts then stay at pile 1.
    for (const Money c : {Money{0, 300, 0}, Money{1, 300, 1}, Money{99, 300, 1}, Money{100, 300, 2}, Money{299, 300, 3},
                          Money{300, 300, 4}, Money{1, 2, 1}, Money{50, 2, 1}}) {
        SCOPED_TRACE(c.m);
        EXPECT_EQ(PlayerSystem::MoneyPileNumber(c.m, c.limit), c.pile);
    }
}

TEST_F(PlayerSystemTest, VibrationControlAndMoney) {
    engine::GameObject::Create("Timers")->AddComponent<MonoFuncMgr>();
    PlayerSystem& p = PlayerSystem::Instance();
    p.MakePhoneVibra(0.5f);
    p.MakePhoneVibra(0.5f); // within the cool-down
    game.Seconds(0.1);
    p.MakePhoneVibra(0.01f);
    p.canVibra = false;
    game.Seconds(0.1);
    p.MakePhoneVibra(0.01f);
    // Seconds arrive as milliseconds: 0.5 becomes 500 and 0.01 becomes 10. The call in the
    // cool-down and the one with canVibra off leave no entry.
    EXPECT_EQ(game.host().vibrations, (std::vector<int64_t>{500, 10}));

    std::vector<bool> changes;
    p.onChangeControlState.Add([&](bool b) { changes.push_back(b); });
    p.ChangeControlState(false);
    p.ChangeControlState(true);
    p.ChangeControlState(true);
    // The opening false and the repeated true are not announced, so one entry remains.
    EXPECT_EQ(changes, std::vector<bool>{true});

    PlayerData::Instance().curMoney = INT_MAX - 5;
    int seen = 0;
    p.onCurMoneyChangeAction.Add([&](int m) { seen = m; });
    // The plain sum would overflow an int; the balance stops at INT_MAX and listeners receive that
    // capped value.
    p.OnChangeMoney(100);
    EXPECT_EQ(PlayerData::Instance().curMoney, INT_MAX);
    EXPECT_EQ(seen, INT_MAX);
}

TEST_F(PlayerSystemTest, GuidesShownAreLeftOut) {
    PlayerSystem& p = PlayerSystem::Instance();
    EXPECT_EQ(p.CheckGuide({3, 1, 5}), (std::vector<int>{3, 1, 5}));
    // Shown guides are bits of one integer, bit 5 for guide 5. The ids left keep the order they
    // were asked in.
    engine::PlayerPrefs::SetInt("guide", 1 << 5);
    EXPECT_EQ(p.CheckGuide({3, 1, 5}), (std::vector<int>{3, 1}));
}

TEST_F(PlayerSystemTest, AStillEffectIsReusedAtTheCharactersNewPlace) {
    PlayerSystem& p = PlayerSystem::Instance();
    const std::string path = "Assets/PackResources/Effect/PlayerFX/ScoreUpEffect.prefab";
    anchor.root->transform()->SetPosition({1, 2, 3});
    p.LoadEffectPrefab(path, false);
    engine::GameObject* first = p.effectDic[path].get();
    ASSERT_TRUE(first);
    // Loaded with false, the effect has no parent: it takes the anchor's position once and does
    // not follow it.
    EXPECT_EQ(first->transform()->parent(), nullptr);
    EXPECT_EQ(first->transform()->position(), glm::vec3(1, 2, 3));
    game.Seconds(1.5); // its display time is over
    EXPECT_FALSE(first->activeSelf());
    anchor.root->transform()->SetPosition({4, 0, 0});
    p.LoadEffectPrefab(path, false);
    // The same pointer proves the cached object was switched on again and moved, not built anew.
    EXPECT_EQ(p.effectDic[path].get(), first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform()->position(), glm::vec3(4, 0, 0));
    EXPECT_EQ(p.effetPathList.size(), 1u);
    // Nothing happens without an address or an anchor.
    p.LoadEffectPrefab("", false);
    p.effectRoot.Reset();
    p.LoadScoreEffectPrefab(ScoreSystem::upTipPath, "+1g", false);
    EXPECT_EQ(p.effetPathList.size(), 1u);
    EXPECT_TRUE(anchor.Tips().empty());
}

TEST_F(PlayerSystemTest, TipsGoAfterTheirTimeAndAreReleasedOnce) {
    PlayerSystem::Instance().LoadScoreEffectPrefab(ScoreSystem::upTipPath, "+1.2kg", true);
    EXPECT_EQ(anchor.Tips(), std::vector<std::string>{"up +1.2kg"});
    game.Seconds(1);
    EXPECT_TRUE(anchor.Tips().empty());
    EXPECT_EQ(game.log().Count(engine::LogLevel::Warning), 0u);
    // A template that was not given back would still be listed here.
    EXPECT_TRUE(engine::AssetDatabase::Held().empty());
}

} // namespace
