#include <gtest/gtest.h>

#include <set>

#include "engine/app/EngineRegistration.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/host/RecordingHost.h"
#include "engine/input/Input.h"
#include "engine/input/TouchBot.h"
#include "engine/reflect/ComponentRegistry.h"
#include "game/boot/GameBoot.h"
#include "game/bots/RunnerBot.h"
#include "game/player/PlayerSystem.h"
#include "game/player/ScoreSystem.h"
#include "game/player/SocreTipsFX.h"
#include "game/save/PlayerData.h"
#include "game/ui/SceneMgr.h"
#include "support/GameHarness.h"

namespace {
bool Has(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const auto& l : lines)
        if (l.rfind(prefix, 0) == 0) return true;
    return false;
}
} // namespace

// The whole loop through touches only: boot, the first tap, a level played by the bot, the
// settlement claimed, the home reached with the score carried, and on to the next level.
TEST(Autoplay, BootPlaysLevelsThroughTouchesAndCarriesTheScoreHome) {
    poptown::test::GameHarness h;
    ASSERT_TRUE(GameBoot::Boot());
    auto touches = std::make_shared<engine::TouchBot>();
    engine::Input::AddFeeder(touches);
    RunnerBot bot(touches, 11);
    std::vector<RunnerBot::LevelReport> won;
    bot.onLevelWon = [&](const RunnerBot::LevelReport& r) { won.push_back(r); };
    int carried = -1;
    // The character view shows each tip the score raises once, on the played character.
    size_t tipsRaised = 0;
    ScoreSystem::Instance().onScoreTip.Add([&](bool, int) {
        // The home's conversion takes from the score too; those tips are not shown there.
        auto* scenes = SceneMgr::Instance.get();
        if (scenes && scenes->curSceneIndex() == ESCENEINDEX::BATTLE) ++tipsRaised;
    });
    std::set<uint64_t> tipsShown;
    auto noteTips = [&] {
        if (auto* root = PlayerSystem::Instance().effectRoot.get())
            for (engine::Transform* c : root->transform()->children())
                if (c->gameObject()->GetComponent<SocreTipsFX>()) tipsShown.insert(c->gameObject()->GetInstanceID());
    };
    auto home = [] {
        auto* scenes = SceneMgr::Instance.get();
        return scenes && scenes->curSceneIndex() == ESCENEINDEX::HOME && !scenes->isLoading();
    };
    while (!(won.size() == 2 && home()) && engine::Time::timeAsDouble() < 400) {
        bot.Step();
        h.Frame();
        noteTips();
        auto* scenes = SceneMgr::Instance.get();
        // What the home receives, before its machine starts converting at the arrival.
        if (won.size() == 1 && scenes && scenes->curSceneIndex() == ESCENEINDEX::HOME && scenes->isLoading())
            carried = ScoreSystem::Instance().curScore();
    }
    ASSERT_EQ(won.size(), 2u);
    EXPECT_GT(tipsRaised, 0u);
    EXPECT_EQ(tipsShown.size(), tipsRaised);
    EXPECT_EQ(won[0].levelId, 1);
    EXPECT_EQ(won[1].levelId, 2);
    EXPECT_EQ(PlayerData::Instance().nMaxLevelID, 3);
    EXPECT_GT(won[0].finalScore, 0);
    EXPECT_FALSE(won[0].gatePairs.empty());
    // The claimed score went home: multiplied by the arrow (the start ability factor is x1).
    EXPECT_EQ(carried, won[0].finalScore * won[0].multiple / 100);
    const auto lines = h.host().Analytics();
    EXPECT_TRUE(Has(lines, "ud_parkour_action|pk_action,10;pk_level_number,1;"));
    EXPECT_TRUE(Has(lines, "ud_parkour_action|pk_action,30;pk_level_number,1;"));
    EXPECT_TRUE(Has(lines, "ud_tycoon_enter|"));
    for (const auto& r : won) {
        const std::string reward = "ud_parkour_action|pk_action,40;pk_level_number," + std::to_string(r.levelId) + ";";
        EXPECT_EQ(Has(lines, reward), r.multiple != 100) << "a reward line only when the multiplier is claimed";
    }
}

TEST(Autoplay, LabelsPredictTheScore) {
    struct Case {
        const char* label;
        bool rival;
        int score;
        double expect;
    } cases[] = {
        {"+200g", false, 100, 300},   {"+1.25kg", false, 100, 1350}, {"-75g", false, 100, 25},
        {"x2", false, 150, 300},      {"120%", false, 100, 120},     {"-75%", false, 200, 50},
        {"\xC3\xB7" "2", false, 90, 45}, {"300g", true, 500, 800},   {"300g", true, 200, -100},
        {"1.5kg", true, 2000, 3500},
    };
    for (const auto& c : cases) {
        double out = 0;
        ASSERT_TRUE(RunnerBot::Predict(c.label, c.score, c.rival, out)) << c.label;
        EXPECT_DOUBLE_EQ(out, c.expect) << c.label;
    }
    double out = 0;
    EXPECT_FALSE(RunnerBot::Predict("Tap to start", 10, false, out));
}

// Level 6 holds the moving plate, whose rival slides across the lane on its own and outweighs the
// score it meets: the careful bot keeps clear of it instead of steering into the nearest gate.
TEST(Autoplay, TheCarefulBotKeepsClearOfTheSlidingRival) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        poptown::test::GameHarness h;
        ASSERT_TRUE(GameBoot::Boot());
        PlayerData::Instance().nMaxLevelID = 6;
        auto touches = std::make_shared<engine::TouchBot>();
        engine::Input::AddFeeder(touches);
        RunnerBot bot(touches, seed);
        std::vector<RunnerBot::LevelReport> won;
        bot.onLevelWon = [&](const RunnerBot::LevelReport& r) { won.push_back(r); };
        while (won.empty() && engine::Time::timeAsDouble() < 200) {
            bot.Step();
            h.Frame();
        }
        ASSERT_EQ(won.size(), 1u);
        EXPECT_EQ(won[0].levelId, 6);
        EXPECT_EQ(won[0].deaths, 0);
    }
}

// A run that draws no frames leaves out only what is drawn (the finish ruler's label hiding, the
// celebration's flight, the score tips' layout, the rival plates' sizes, particles): it plays as a drawn run does,
// over two levels and the home between them.
TEST(Autoplay, ARunThatDrawsNoFramesPlaysAsADrawnOne) {
    struct Run {
        std::vector<std::string> levels; // each won level as its report reads
        int64_t frames = 0;
        std::vector<std::string> analytics;
    };
    auto play = [](bool batch) {
        Run run;
        poptown::test::GameHarness h;
        engine::Application::isBatchMode = batch;
        engine::Random::InitState(7); // the same gate draws in both runs
        EXPECT_TRUE(GameBoot::Boot());
        PlayerData::Instance().nMaxLevelID = 6; // gates, rivals, the tower and the settlement
        auto touches = std::make_shared<engine::TouchBot>();
        engine::Input::AddFeeder(touches);
        RunnerBot bot(touches, 5);
        bot.onLevelWon = [&](const RunnerBot::LevelReport& r) {
            std::string line = std::to_string(r.levelId) + ": " + std::to_string(r.finalScore) + " x" +
                               std::to_string(r.multiple) + ", deaths " + std::to_string(r.deaths) + ", " +
                               std::to_string(r.seconds) + " s;";
            for (size_t i = 0; i < r.gatePairs.size(); ++i)
                line += " [" + r.gatePairs[i] + "] took " + (i < r.gatesTaken.size() ? r.gatesTaken[i] : "?");
            run.levels.push_back(line);
        };
        while (run.levels.size() < 2 && engine::Time::timeAsDouble() < 400) {
            bot.Step();
            h.Frame();
        }
        run.frames = engine::Time::frameCount();
        run.analytics = h.host().Analytics();
        return run;
    };
    const Run drawn = play(false), batch = play(true);
    ASSERT_EQ(drawn.levels.size(), 2u);
    EXPECT_EQ(batch.levels, drawn.levels);
    EXPECT_EQ(batch.frames, drawn.frames);
    EXPECT_EQ(batch.analytics, drawn.analytics);
}
