/*
 * Pins down the arithmetic of the runner's score and what each operation tells the outside. An
 * operation changes the score, may show a tip at the effect anchor and calls onCurScoreChange with
 * the old score when the value really changed. The fixture records the tips and old scores, so
 * each case can check all three results together. Rounding, the home scene, the reset and the
 * integer limits have tests of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/player/PlayerSystem.h"
#include "game/player/ScoreSystem.h"
#include "game/runner/RunnerFixtures.h"
#include "game/save/TableFixtures.h"
#include "game/tables/CSVAbilityLevel.h"
#include "game/ui/SceneMgr.h"
#include "support/GameHarness.h"

namespace {

// A score at a chosen start, with the listeners' old scores and the tips recorded.
class ScoreSystemTest : public ::testing::Test {
protected:
    poptown::test::GameHarness game;
    EffectAnchor anchor;
    std::vector<int> notified;

    ScoreSystem& Score(int start) {
        anchor.Attach(); // the hub may be a fresh one
        ScoreSystem& s = ScoreSystem::Instance();
        // The start value is reached by an ordinary plus, which shows a tip itself. Clearing the
        // anchor and only then adding the listener keeps that step out of the records.
        s.DoPlus(start);
        anchor.Clear();
        s.onCurScoreChange.Add([this](int old) { notified.push_back(old); });
        return s;
    }
    std::vector<std::string> Tips() const { return anchor.Tips(); }
};

struct OpCase {
    const char* name;
    int start;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*op)(ScoreSystem&);
    int expected;
    std::vector<std::string> tips;
};

TEST_F(ScoreSystemTest, OperationsChangeTheScoreShowTheirTipAndNotifyOnRealChanges) {
    // Results are cut toward zero: 101 times 1.5 is 151.5 and becomes 151, with a tip of 50. An
    // actor heavier than the score takes its full weight, 400 - 500 = -100; an equal one is added.
    // The obstacle rows fit a loss of 30 % cut to whole grams: 29 of 99, and nothing of 3.
    const std::vector<OpCase> cases = {
        {"plus 0", 100, [](ScoreSystem& s) { s.DoPlus(0); }, 100, {}},
        {"plus 1200", 100, [](ScoreSystem& s) { s.DoPlus(1200); }, 1300, {"up +1.2kg"}},
        {"plus negative", 100, [](ScoreSystem& s) { s.DoPlus(-30); }, 70, {}},
        {"substract", 100, [](ScoreSystem& s) { s.DoSubstract(40); }, 60, {"down -40g"}},
        {"substract 0", 100, [](ScoreSystem& s) { s.DoSubstract(0); }, 100, {}},
        {"multiply 1.5", 101, [](ScoreSystem& s) { s.DoMultiply(1.5f); }, 151, {"up +50g"}},
        {"multiply 0.5", 101, [](ScoreSystem& s) { s.DoMultiply(0.5f); }, 50, {}},
        {"divide 3", 100, [](ScoreSystem& s) { s.DoDivide(3); }, 33, {"down -67g"}},
        {"actor heavier", 400, [](ScoreSystem& s) { s.DoActor(500); }, -100, {"down -500g"}},
        {"actor equal", 500, [](ScoreSystem& s) { s.DoActor(500); }, 1000, {"up +500g"}},
        {"actor 0", 10, [](ScoreSystem& s) { s.DoActor(0); }, 10, {"up +0g"}},
        {"obstacle 99", 99, [](ScoreSystem& s) { s.DoObstacle(); }, 70, {"down -29g"}},
        {"obstacle 3", 3, [](ScoreSystem& s) { s.DoObstacle(); }, 3, {}},
    };
    for (const OpCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new score without old listeners. The notified list belongs to the
        // fixture and survives the reset, so it is cleared separately.
        engine::Singletons::ResetAllForTests();
        notified.clear();
        ScoreSystem& s = Score(c.start);
        c.op(s);
        EXPECT_EQ(s.curScore(), c.expected);
        EXPECT_EQ(Tips(), c.tips);
        // Actor 0 shows that the tip and the notice are separate: it has a tip but, with the score
        // unchanged, no notice.
        EXPECT_EQ(notified, c.expected == c.start ? std::vector<int>{} : std::vector<int>{c.start});
    }
}

TEST_F(ScoreSystemTest, ListenersSeeTheNewScoreInSubscriptionOrder) {
    ScoreSystem& s = Score(100);
    std::vector<std::string> seen;
    s.onCurScoreChange.Add([&](int old) { seen.push_back("a " + std::to_string(old) + ">" + std::to_string(s.curScore())); });
    s.onCurScoreChange.Add([&](int old) { seen.push_back("b " + std::to_string(old) + ">" + std::to_string(s.curScore())); });
    s.DoMultiply(2);
    // Both listeners already read 200 while being handed 100, so the score is stored before anyone
    // is called.
    EXPECT_EQ(seen, (std::vector<std::string>{"a 100>200", "b 100>200"}));
}

TEST_F(ScoreSystemTest, SubstractInTheHomeShowsNoTip) {
    // The scene has to be HOME before the subtraction. It silences just the tip; the score and its
    // listeners work as usual.
    engine::GameObject::Create("Scenes")->AddComponent<SceneMgr>()->LoadScene(ESCENEINDEX::HOME);
    ScoreSystem& s = Score(500);
    s.DoSubstract(100);
    EXPECT_EQ(s.curScore(), 400);
    EXPECT_TRUE(Tips().empty());
    EXPECT_EQ(notified, std::vector<int>{500});
}

TEST_F(ScoreSystemTest, TipAmountIsCutToOneDecimalOfAKilogram) {
    // Cut, not rounded: 1550 gives 1.5kg, and 1001 loses its empty decimal. Exactly 1000 stays in
    // grams, as kilograms start above it. The largest int comes out at seven digits, 2147484kg.
    const std::vector<std::pair<int, std::string>> cases = {
        {1550, "1.5kg"}, {1001, "1kg"}, {12345, "12.3kg"}, {1000, "1000g"}, {1, "1g"}, {2147483647, "2147484kg"}};
    for (auto& [amount, text] : cases) EXPECT_EQ(ScoreSystem::TipAmountText(amount), text) << amount;
}

TEST_F(ScoreSystemTest, ResetTakesTheStartScoreAbilitySilently) {
    FeedTable<CSVAbilityLevel>(kAbilityColumns, kAbilityRows);
    ScoreSystem& s = Score(777);
    // The score falls from 777 to the 10 of the ability table without a call to the listeners.
    s.ResetScore();
    EXPECT_EQ(s.curScore(), 10);
    EXPECT_EQ(s.defaultScore, 10);
    EXPECT_TRUE(notified.empty());
}

TEST_F(ScoreSystemTest, ResultsOutsideTheIntegerRangeStayInsideIt) {
    // Converting a float beyond the int range is undefined in C++, so such values must be held at
    // the nearest limit first. In range the fraction is dropped toward zero: -2.9 gives -2.
    EXPECT_EQ(ScoreSystem::ToScore(3e10f), 2147483647);
    EXPECT_EQ(ScoreSystem::ToScore(-3e10f), -2147483647 - 1);
    EXPECT_EQ(ScoreSystem::ToScore(-2.9f), -2);
    ScoreSystem& s = Score(100);
    // 100 divided by a float zero is infinity, which ends at the largest int.
    s.DoDivide(0);
    EXPECT_EQ(s.curScore(), 2147483647);
}

} // namespace
