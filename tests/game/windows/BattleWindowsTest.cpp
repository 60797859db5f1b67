/*
 * Boots runner levels and drives the battle, settings and failed windows with simulated taps, then
 * checks level state, pause, plate speed, score, reports and window content. The fixture's helpers
 * find a window by its id and press its buttons. DieAndPress takes the restart and continue tests
 * from boot through a death to the chosen button and leaves the earlier score in `carried` for
 * comparison. The last test builds a progress fill and its mask by hand and needs no level.
 */
#include "tests/game/runner/RunnerLevelFixture.h"

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteMask.h"
#include "game/windows/BattleUI.h"
#include "game/tables/CSVLanguageCommon.h"
#include "game/windows/DeadUI.h"
#include "game/ui/Progress.h"
#include "game/ui/ProgressMask.h"

namespace {
using ELS = LevelSystem::ELEVELSTATE;

class BattleWindows : public RunnerLevel {
protected:
    // The time scale is global, and the settings test ends with it at 0, which would carry over
    // into later tests.
    void TearDown() override { engine::Time::SetTimeScale(1); }
    // Gives null when the window is absent or of another type. EXPECT only notes the failure and
    // does not stop the caller.
    template <class W>
    W* Window(EWINDOWINDEX id) {
        auto* w = dynamic_cast<W*>(UIWindowMgr::Instance().GetWindow(id));
        EXPECT_TRUE(w) << engine::EnumName(id);
        return w;
    }
    void DieAndPress(bool restart);
    // The score just before the death, kept so that the continue test can check that nothing was
    // lost.
    int carried = 0;
    // ASSERT leaves only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    void Tap(const engine::Ref<engine::Button>& button) {
        ASSERT_TRUE(button);
        game.touch().Tap(button->GetComponent<engine::Image>()->worldRect().center());
        game.Frame(2);
    }
};

TEST_F(BattleWindows, TheBattleWindowShowsTheLevelAndStartsTheRunAtTheFirstTap) {
    ASSERT_NO_FATAL_FAILURE(Boot(7));
    auto* battle = Window<BattleUI>(EWINDOWINDEX::BATTLE);
    ASSERT_TRUE(battle);
    EXPECT_TRUE(battle->gameObject()->activeInHierarchy());
    EXPECT_EQ(battle->levelNumText->text, "Level 7"); // the caption word comes from the language table
    EXPECT_EQ(battle->settingText->text, "Settings");
    EXPECT_EQ(level->curState, ELS::START);
    // A tap anywhere away from the settings button.
    game.touch().Tap({540, 900});
    game.Frame(2);
    EXPECT_EQ(level->curState, ELS::GAMING);
    EXPECT_FALSE(battle->transparentWall->gameObject()->activeSelf());
    EXPECT_EQ(PlateSystem::Instance().speed, 10);
}

TEST_F(BattleWindows, TheSettingsButtonPausesEvenBeforeTheFirstTap) {
    ASSERT_NO_FATAL_FAILURE(Boot(2));
    int paused = 0;
    level->onPaused.Add([&] { ++paused; });
    auto* battle = Window<BattleUI>(EWINDOWINDEX::BATTLE);
    ASSERT_NO_FATAL_FAILURE(Tap(battle->settingButton));
    EXPECT_TRUE(Opened(EWINDOWINDEX::CONFIG));
    EXPECT_TRUE(level->isPaused);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(level->curState, ELS::START); // the tap went to the button, not to the wall behind it
    // Before the run has started, the level is marked paused without raising onPaused.
    EXPECT_EQ(paused, 0);
}

// A death at level 7 after 9 s, then one of the failed window's buttons.
void BattleWindows::DieAndPress(bool restart) {
    ASSERT_NO_FATAL_FAILURE(Boot(7));
    StartRun();
    // Moves the score away from its default, so that a kept score and a reset one can be told
    // apart.
    ScoreSystem::Instance().DoPlus(300);
    carried = ScoreSystem::Instance().curScore();
    // Moves the wall clock without running frames; the pk_duration of 9 in the reports comes from
    // this step.
    game.wallClock().Advance(9);
    level->Dead();
    game.Frame();
    auto* dead = Window<DeadUI>(EWINDOWINDEX::FAILED);
    ASSERT_TRUE(dead);
    ASSERT_NO_FATAL_FAILURE(Tap(restart ? dead->restart : dead->reborn));
    // Both buttons must lead to this state. What differs between them, the score and the report,
    // is left to the calling tests.
    EXPECT_FALSE(Opened(EWINDOWINDEX::FAILED));
    EXPECT_FALSE(level->isPaused);
    EXPECT_EQ(level->curState, ELS::GAMING);
    EXPECT_EQ(PlateSystem::Instance().speed, 10); // running again without a tap
}

// The failed window says why the run ended, in words and with a picture.
TEST_F(BattleWindows, TheFailedWindowSaysWhyTheRunEnded) {
    struct Case {
        bool rival;
        EDEATHCAUSE cause;
        const char* picture;
    } cases[] = {{false, EDEATHCAUSE::NOPOPCORN, "dead_empty.png"}, {true, EDEATHCAUSE::RIVAL, "dead_rival.png"}};
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Boot(3));
        StartRun();
        game.Seconds(1);
        ScoreSystem& score = ScoreSystem::Instance();
        // Both cases pass the current score plus 40, so 140 for a score of 100. Only the call
        // differs, and the cause must follow from it.
        if (c.rival) score.DoActor(score.curScore() + 40);
        else score.DoSubstract(score.curScore() + 40);
        game.Frame(2);
        auto* dead = Window<DeadUI>(EWINDOWINDEX::FAILED);
        ASSERT_TRUE(dead);
        EXPECT_EQ(level->deathCause, c.cause);
        // The expected text is looked up through the window's own key function, so the check holds
        // whatever the table's wording.
        EXPECT_EQ(dead->causeText->text, CSVLanguageCommon::Instance().GetValueByKey(DeadUI::CauseKey(c.cause)).value());
        EXPECT_NE(dead->causeImage->sprite.find(c.picture), std::string::npos);
        // Closed here so that the second case does not boot with the first one's window still
        // open.
        UIWindowMgr::Instance().CloseUI(EWINDOWINDEX::FAILED, EWINDOWCLOSEMODE::NORMAL);
    }
}

TEST_F(BattleWindows, RestartReportsAction32AndRunsAgainWithTheDefaultScore) {
    ASSERT_NO_FATAL_FAILURE(DieAndPress(true));
    // The 7 and the 9 are the level booted and the seconds advanced in DieAndPress.
    EXPECT_EQ(Parkour().back(), "ud_parkour_action|pk_action,32;pk_level_number,7;pk_duration,9");
    EXPECT_EQ(ScoreSystem::Instance().curScore(), ScoreSystem::Instance().defaultScore);
}

TEST_F(BattleWindows, ContinueReportsAction33AndKeepsTheScore) {
    ASSERT_NO_FATAL_FAILURE(DieAndPress(false));
    EXPECT_EQ(Parkour().back(), "ud_parkour_action|pk_action,33;pk_level_number,7;pk_duration,9");
    EXPECT_EQ(ScoreSystem::Instance().curScore(), carried);
    EXPECT_TRUE(PlayerSystem::Instance().canControl);
}

TEST(ProgressFill, MaskAndFinish) {
    poptown::test::GameHarness game;
    engine::GameObject* go = engine::GameObject::Create("Fill");
    auto* maskObj = engine::GameObject::Create("Mask", go->transform());
    auto* mask = maskObj->AddComponent<ProgressMask>();
    mask->mask = maskObj->AddComponent<engine::SpriteMask>();
    // Reversed, the cutoff is one minus the value: 0.25 gives 0.75. With the flag off again the
    // cutoff equals the value, which the later checks rely on.
    mask->isReverse = true;
    mask->SetValue(0.25f);
    EXPECT_FLOAT_EQ(mask->mask->alphaCutoff, 0.75f);
    mask->isReverse = false;

    auto* progress = go->AddComponent<Progress>();
    progress->progressMask = mask;
    progress->Awake(); // wired after creation: hide the mask as a template would
    EXPECT_FALSE(maskObj->activeSelf());
    int finished = 0;
    progress->onFinish.Add([&] { ++finished; });
    progress->StartPlay();
    EXPECT_TRUE(maskObj->activeSelf());
    progress->SetValue(0.5f);
    game.Frame();
    EXPECT_FLOAT_EQ(mask->mask->alphaCutoff, 0.5f);
    // It rests between values: each one set later, after however many frames, is the next frame's fill.
    for (auto [frames, value] : {std::pair{3, 0.9f}, {0, 0.1f}, {1, 0.3f}}) {
        // With 0 frames the value follows straight on the last check. Going from 0.9 to 0.1 also
        // shows that the fill can shrink.
        game.Frame(frames);
        progress->SetValue(value);
        game.Frame();
        EXPECT_FLOAT_EQ(mask->mask->alphaCutoff, value);
    }
    // Empties the fill but does not end the play: the next value still finishes without another
    // StartPlay.
    progress->ReSet();
    game.Frame();
    EXPECT_FLOAT_EQ(mask->mask->alphaCutoff, 0.0f);
    // Past full, 1.2 ends as a cutoff of 1. It finishes once although two frames run, stops the
    // play, hides the mask and puts the value back to 0.
    progress->SetValue(1.2f);
    game.Frame();
    game.Frame();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(progress->play);
    EXPECT_FALSE(maskObj->activeSelf());
    EXPECT_EQ(progress->value, 0);
    progress->SetValue(0.4f); // stopped: kept for the next play
    game.Frame(2);
    EXPECT_FLOAT_EQ(mask->mask->alphaCutoff, 1.0f);
    progress->StartPlay();
    game.Frame();
    EXPECT_FLOAT_EQ(mask->mask->alphaCutoff, 0.4f);
}
} // namespace
