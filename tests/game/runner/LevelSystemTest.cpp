/*
 * Checks how a level picks its plates, sets its limit and moves through start, death, victory,
 * restart and return home. The rule tests use a LevelSystem on an inactive object and feed it
 * small tables or the shipped ones. The others boot the runner scene and watch the level from
 * outside: its state, the windows it opens, the analytics lines it sends, the save and the track
 * speed. Score, player data and plates are shared singletons, so the order of Boot, StartRun and
 * the score changes matters in each of them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/save/AbilityModel.h"
#include "game/runner/RunnerLevelFixture.h"
#include "game/runner/finish/SetScoreByAbility.h"
#include "game/save/TableFixtures.h"
#include "game/tables/CSVAbilityLevel.h"
#include "game/tables/CSVBuildingUnlock.h"
#include "game/tables/CSVLevelConfig.h"
#include "game/tables/CsvManager.h"

using ELS = LevelSystem::ELEVELSTATE;

namespace {

// A level object that does not build itself: its track choice and texts on their own.
class LevelRules : public ::testing::Test {
protected:
    poptown::test::GameHarness game;
    LevelSystem* level = nullptr;
    void SetUp() override {
        engine::GameObject* go = engine::GameObject::Create("Level");
        // The object is switched off before the component is added; in the other order the level
        // would wake and start building.
        go->SetActive(false);
        level = go->AddComponent<LevelSystem>();
    }
};

// Levels from maxLevel on are loop levels, here from 2. Their list starts with the row's first
// plate, ends with its last two and fills the gap with random picks up to maxPlateCount: 1 + 4 + 2
// = 7. With a count of 3 there is no gap to fill. Fifty lists give 200 picks, so missing one of
// the two candidates by chance is practically impossible.
TEST_F(LevelRules, LoopLevelsDrawTheirMiddleFromTheLastRow) {
    FeedTable<CSVLevelConfig>("nID,listPlate", "1,1|2|3\n2,10|11|12|13|14\n");
    level->maxLevel = CSVLevelConfig::Instance().Count();
    EXPECT_FALSE(level->isLoopLevel(1));
    EXPECT_TRUE(level->isLoopLevel(2));
    EXPECT_EQ(level->ChoosePlates(1), (std::vector<int>{1, 2, 3}));
    std::set<int> middle;
    for (int i = 0; i < 50; ++i) {
        const std::vector<int> t = level->ChoosePlates(7);
        ASSERT_EQ(t.size(), 7u);
        EXPECT_EQ(t.front(), 10);
        EXPECT_EQ(t[5], 13);
        EXPECT_EQ(t[6], 14);
        for (size_t k = 1; k < 5; ++k) middle.insert(t[k]);
    }
    EXPECT_EQ(middle, (std::set<int>{11, 12})); // positions 1 and 2 only
    level->maxPlateCount = 3;
    EXPECT_EQ(level->ChoosePlates(7), (std::vector<int>{10, 13, 14})); // no middle draws
    // A template too short for the draw range gets no middle plates instead of a bad index.
    FeedTable<CSVLevelConfig>("nID,listPlate", "1,1|2|3\n2,10|11|12\n");
    level->maxPlateCount = 7;
    EXPECT_EQ(level->ChoosePlates(5), (std::vector<int>{10, 11, 12}));
}

// With twelve rows, level 12 is both the last row and the first loop level, so level 11 is the
// last one that plays its row exactly as written.
TEST_F(LevelRules, TheShippedTablePlaysRowElevenUnchangedAndLoopsFromRowTwelve) {
    engine::Application::SetContentRoots({});
    CsvManager::PreloadAssets();
    level->maxLevel = CSVLevelConfig::Instance().Count();
    ASSERT_EQ(level->maxLevel, 12);
    EXPECT_FALSE(level->isLoopLevel(11));
    EXPECT_TRUE(level->isLoopLevel(12));
    EXPECT_EQ(level->ChoosePlates(11), CSVLevelConfig::Instance().GetItem(11)->listPlate);
    EXPECT_EQ(level->ChoosePlates(12).size(), 7u);
}

// Without a building the limit goes back to 2500, even from 9000. With one, the row's limit counts
// only if it is above the current value, so 5000 rises to 8000 and building 1 cannot pull it down
// again.
TEST_F(LevelRules, LevelLimitComesFromTheHighestBuildingWhenItIsHigher) {
    level->levelLimitNum = 9000;
    PlayerData::Instance().nMaxBuildID = 0;
    level->GetLevelLimitNum();
    EXPECT_EQ(level->levelLimitNum, 2500);
    FeedTable<CSVBuildingUnlock>(
        "nID,strName,nTargetMoney,nADCount,listID,nAreaID,nUnlockLevelID,nStoreMoneyLimit,nUpSpeed,nlevelLimitNum,"
        "nAreaBuildId,nRandomMoneyNum",
        "1,A,0,0,,0,0,600,5,3000,,0\n2,B,0,0,,0,0,600,5,8000,,0\n");
    PlayerData::Instance().nMaxBuildID = 2;
    level->levelLimitNum = 5000;
    level->GetLevelLimitNum();
    EXPECT_EQ(level->levelLimitNum, 8000);
    PlayerData::Instance().nMaxBuildID = 1;
    level->GetLevelLimitNum();
    EXPECT_EQ(level->levelLimitNum, 8000); // the row's 3000 is lower: the value stays
}

// The whole part and the remainder are printed as separate integers: 250 splits into 2 and 50, 205
// into 2 and 5, and 100 into 1 and 0.
TEST_F(LevelRules, HundredthsArePrintedWithoutLeadingZeros) {
    EXPECT_EQ(LevelSystem::HundredthsText(250), "2.50");
    EXPECT_EQ(LevelSystem::HundredthsText(205), "2.5");
    EXPECT_EQ(LevelSystem::HundredthsText(100), "1.0");
}

TEST_F(RunnerLevel, TheSceneBuildsLevelOneAndSendsTheStartEvent) {
    ASSERT_NO_FATAL_FAILURE(Boot(1));
    EXPECT_EQ(level->curState, ELS::START);
    EXPECT_EQ(level->levelLimitNum, 2500);
    EXPECT_EQ(PlayerSystem::Instance().curLevel.plateIDList, CSVLevelConfig::Instance().GetItem(1)->listPlate);
    EXPECT_EQ(PlateSystem::Instance().inGamePlateModelList.size(), 6u);
    EXPECT_EQ(PlateSystem::Instance().doorList.size(), 4u);
    EXPECT_TRUE(Opened(EWINDOWINDEX::BATTLE));
    EXPECT_EQ(Parkour(), std::vector<std::string>{"ud_parkour_action|pk_action,10;pk_level_number,1;pk_duration,0"});
    EXPECT_EQ(control->transform()->parent(), level->startPoint->transform());
    // The character is in place but cannot be steered yet; control comes with the run, not with
    // the build.
    EXPECT_FALSE(PlayerSystem::Instance().canControl);
    EXPECT_EQ(PlayerSystem::Instance().charRoot.get(), control->gameObject());
    ASSERT_TRUE(PlayerSystem::Instance().bucketPrefab);
    EXPECT_EQ(PlayerSystem::Instance().bucketPrefab->name(), "baomihuadui0");
    for (const auto& line : game.log().Lines()) {
        if (line.level == engine::LogLevel::Error) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. Errors about a missing json file are accepted here, and any other error fails
            // the test.
            EXPECT_EQ(line.text.rfind("no json file in:", 0), 0u) << line.text;
        }
    }
    EXPECT_EQ(game.log().Count(engine::LogLevel::Warning), 0u);
}

TEST_F(RunnerLevel, DeathBeforeTheRunOpensTheFailedWindowWithoutPausing) {
    ASSERT_NO_FATAL_FAILURE(Boot(3));
    int paused = 0, continued = 0;
    level->onPaused.Add([&] { ++paused; });
    level->onContinued.Add([&] { ++continued; });
    // The level measures its duration on this clock, so seven seconds here become the
    // pk_duration,7 expected below.
    game.wallClock().Advance(7);
    // Before the run, death sets isPaused and opens the window but leaves the state at START and
    // tells no listener. Continued then has to clear the flag just as quietly. After StartRun the
    // same two calls do notify, and they also stop and restore control and speed.
    level->Dead();
    EXPECT_EQ(paused, 0);
    EXPECT_TRUE(level->isPaused);
    EXPECT_EQ(level->curState, ELS::START);
    EXPECT_TRUE(Opened(EWINDOWINDEX::FAILED));
    EXPECT_EQ(Parkour().back(), "ud_parkour_action|pk_action,31;pk_level_number,3;pk_duration,7");
    EXPECT_EQ(game.host().vibrations, std::vector<int64_t>{500});
    level->Continued();
    EXPECT_FALSE(level->isPaused);
    EXPECT_EQ(continued, 0);

    StartRun();
    level->Dead();
    EXPECT_EQ(paused, 1);
    EXPECT_FALSE(PlayerSystem::Instance().canControl);
    EXPECT_EQ(PlateSystem::Instance().speed, 0);
    level->Continued();
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(PlayerSystem::Instance().canControl);
    EXPECT_EQ(PlateSystem::Instance().speed, 10);
}

// The listener notes whether the battle window is open at the moment the state changes. Its single
// entry shows that the window is already closed by then and that the change is announced once.
TEST_F(RunnerLevel, WinningCountsOnceSavesBeforeTheBattleWindowClosesAndStopsTheRun) {
    ASSERT_NO_FATAL_FAILURE(Boot(5));
    StartRun();
    // The run begins with 100, so the event has to report 500 as its reward.
    ScoreSystem::Instance().DoPlus(400); // 500
    game.wallClock().Advance(42);
    std::vector<std::string> order;
    level->onGameStateChange.Add([&](int s) {
        order.push_back("state " + std::to_string(s) + (Opened(EWINDOWINDEX::BATTLE) ? " battle open" : " battle closed"));
    });
    level->SuccessLevel();
    EXPECT_EQ(level->curState, ELS::SUCCESS);
    EXPECT_EQ(Parkour().back(), "ud_parkour_action|pk_action,30;pk_level_number,5;pk_reward_popcorn,500;pk_duration,42");
    EXPECT_EQ(PlayerData::Instance().nMaxLevelID, 6);
    EXPECT_EQ(PlayerSystem::Instance().curLevel.levelID, 6);
    EXPECT_EQ(order, std::vector<std::string>{"state 4 battle closed"});
    EXPECT_EQ(PlateSystem::Instance().speed, 0);
    EXPECT_FALSE(PlayerSystem::Instance().bucketPrefab);
    EXPECT_FALSE(Model()->ScoreLabelShown());
    // The save holds the new level.
    PlayerData::Instance().nMaxLevelID = 0;
    PlayerData::Instance().Init();
    EXPECT_EQ(PlayerData::Instance().nMaxLevelID, 6);

    // A second finish object in the same run does not count another level.
    const size_t sent = Parkour().size();
    // The level is already in SUCCESS, so this call must add no level, no event and no state
    // change.
    level->SuccessLevel();
    EXPECT_EQ(PlayerData::Instance().nMaxLevelID, 6);
    EXPECT_EQ(Parkour().size(), sent);
    EXPECT_EQ(order.size(), 1u);
}

// The end-of-level factor with the fraction the settlement shows, applied once whoever applies it.
TEST_F(RunnerLevel, TheAbilityFactorAppliesOnceWithItsFraction) {
    ASSERT_NO_FATAL_FAILURE(Boot(2));
    // Feeds in money until the factor reaches 150 percent. The limit of 1000 rounds keeps the test
    // from hanging if the table never gets there, and the ASSERT after it reports that case.
    for (int i = 0; i < 1000 && level->resultextratimes->curItem()->nValue < 150; ++i)
        level->resultextratimes->OnChangeCurMoney(100);
    ASSERT_EQ(level->resultextratimes->curItem()->nValue, 150);
    // The factor turns 1000 into 1500. In the first round QuitLevel applies it; in the second the
    // settlement does so as soon as it is added, and QuitLevel must then leave the score alone,
    // since a second application would give 2250.
    for (bool settlementFirst : {false, true}) {
        SCOPED_TRACE(settlementFirst);
        level->InitLevel();
        StartRun();
        // The score carries over from the round before, so the difference is added to start each
        // round from exactly 1000.
        ScoreSystem::Instance().DoPlus(1000 - ScoreSystem::Instance().curScore());
        level->SuccessLevel();
        if (settlementFirst) {
            engine::GameObject::Create("Settlement")->AddComponent<SetScoreByAbility>();
            EXPECT_EQ(ScoreSystem::Instance().curScore(), 1500);
        }
        level->QuitLevel();
        EXPECT_EQ(ScoreSystem::Instance().curScore(), 1500);
        EXPECT_EQ(level->curState, ELS::NONE);
    }
    const std::string home = Parkour().back();
    // The section value is left open: the test checks the text before it and the ability fields
    // after it.
    EXPECT_EQ(home.rfind("ud_tycoon_enter|ty_section,", 0), 0u) << home;
    EXPECT_NE(home.find(";ty_capacity_level,1;ty_capacity_value,1000;ty_efficiency_level,1;ty_efficiency_value,1.0;"
                        "ty_speed_level,1;ty_speed_value,1.0"),
              std::string::npos)
        << home;
}

TEST_F(RunnerLevel, RestartKeepsThePlatesAndRebuildsTheGates) {
    // A loop level draws its middle plates at random, so an equal list after the restart shows
    // that the old draw was kept and not made again.
    ASSERT_NO_FATAL_FAILURE(Boot(12)); // a loop level
    const std::vector<int> plates = PlayerSystem::Instance().curLevel.plateIDList;
    ASSERT_EQ(plates.size(), 7u);
    // Held as a Ref so that the test can see the old plate disappear. It turns false only after a
    // frame, once the destruction has been carried out.
    engine::Ref<engine::GameObject> first = PlateSystem::Instance().inGamePlateModelList[0].ins;
    StartRun();
    game.Seconds(0.5);
    level->ResetLevel();
    // The pause flag is cleared by hand before InGaming, which then brings the level back to
    // GAMING at speed 10.
    level->isPaused = false;
    level->InGaming();
    EXPECT_EQ(PlayerSystem::Instance().curLevel.plateIDList, plates);
    game.Frame();
    EXPECT_FALSE(first);
    EXPECT_EQ(PlateSystem::Instance().inGamePlateModelList.size(), 7u);
    EXPECT_EQ(level->curState, ELS::GAMING);
    EXPECT_EQ(PlateSystem::Instance().speed, 10);
}

} // namespace
