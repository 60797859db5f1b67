/*
 * Opens the settings and main windows in a fresh game, taps their buttons and checks what follows:
 * stored preferences, audio volume, vibration, frame rate, time scale, scene changes and quitting.
 * The fixture creates the scene and audio managers before each test body, because the windows'
 * effects are read back from them. A window gets one frame after opening before its contents are
 * checked.
 */
#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/player/PlayerSystem.h"
#include "game/save/PlayerData.h"
#include "game/tables/CSVLanguageCommon.h"
#include "game/windows/ConfigUI.h"
#include "game/windows/UIMain.h"
#include "tests/game/ui/UiFixture.h"

using poptown::test::UiTest;
using engine::PlayerPrefs;
using S = ESCENEINDEX;
using W = EWINDOWINDEX;

namespace {
class Settings : public UiTest {
protected:
    // The base class has already registered the game and loaded the tables when this runs, so the
    // managers can be created here. The tests then reach them through their Instance pointers.
    Settings() : scenes(Managers()) {}
    // The settings window after its first update.
    ConfigUI* OpenConfig() {
        auto* config = dynamic_cast<ConfigUI*>(Open(W::CONFIG));
        h.Frame();
        return config;
    }
    // A button that is missing counts as not showing.
    static bool On(const engine::Ref<engine::Button>& b) { return b && b->gameObject()->activeSelf(); }
    // Reads the audio source itself, so a toggle has to reach the playing source and not just the
    // stored preference. Static, so that the case table can hold it as a plain function pointer.
    static float MusicVolume() { return AudioMgr::Instance->mainAudioModel.source->volume; }
    static float FxVolume() { return AudioMgr::Instance->seModel.source->volume; }
    SceneMgr& scenes;
};
} // namespace

TEST_F(Settings, WithNoPreferencesEverySwitchShowsOn) {
    auto* c = OpenConfig();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(On(c->musicBtn_on) && On(c->audioBtn_on) && On(c->vibraBtn_on));
    // The base class clears the preferences before each test, so these are the defaults. A single
    // visible off button is enough to fail.
    EXPECT_FALSE(On(c->musicBtn_off) || On(c->audioBtn_off) || On(c->vibraBtn_off));
}

TEST_F(Settings, MusicAndSoundTogglesAreStoredAndHeardAtOnce) {
    struct Case {
        const char* key;
        // Pointers to members let one loop body run both switches on the same open window.
        engine::Ref<engine::Button> ConfigUI::*on;
        engine::Ref<engine::Button> ConfigUI::*off;
        float (*volume)();
    } cases[] = {{"canMusic", &ConfigUI::musicBtn_on, &ConfigUI::musicBtn_off, &MusicVolume},
                 {"canSound", &ConfigUI::audioBtn_on, &ConfigUI::audioBtn_off, &FxVolume}};
    auto* c = OpenConfig();
    for (const auto& k : cases) {
        // The visible button shows the current state and a tap flips it: tapping `on` stores 0,
        // mutes the source and brings up `off`, and tapping that undoes it all.
        Tap(c->*k.on);
        EXPECT_EQ(PlayerPrefs::GetInt(k.key), 0) << k.key;
        EXPECT_FLOAT_EQ(k.volume(), 0) << k.key;
        EXPECT_TRUE(On(c->*k.off));
        EXPECT_FALSE(On(c->*k.on));
        Tap(c->*k.off);
        EXPECT_EQ(PlayerPrefs::GetInt(k.key), 1) << k.key;
        EXPECT_FLOAT_EQ(k.volume(), 1) << k.key;
        EXPECT_TRUE(On(c->*k.on));
    }
}

TEST_F(Settings, SwitchingVibrationOnVibratesOnceAndOffDoesNot) {
    auto* c = OpenConfig();
    Tap(c->vibraBtn_on);
    EXPECT_FALSE(PlayerSystem::Instance().canVibra);
    EXPECT_EQ(PlayerPrefs::GetInt("canVibra"), 0);
    EXPECT_TRUE(h.host().vibrations.empty());
    h.Frame(3);
    Tap(c->vibraBtn_off);
    EXPECT_TRUE(PlayerSystem::Instance().canVibra);
    EXPECT_EQ(PlayerPrefs::GetInt("canVibra"), 1);
    // Exactly one entry after both taps, so only the switch back to on has vibrated.
    EXPECT_EQ(h.host().vibrations, (std::vector<int64_t>{500}));
}

TEST_F(Settings, TheBatterySaverHoldsThirtyFramesASecondAndIsStored) {
    auto* c = OpenConfig();
    EXPECT_TRUE(On(c->batteryBtn_off)); // off unless the player asks for it
    // The `off` button shows that the saver is off, so tapping it turns the saver on and lowers
    // the target from 60 to 30 frames.
    Tap(c->batteryBtn_off);
    EXPECT_EQ(PlayerPrefs::GetInt(PlayerSystem::saveBatteryKey), 1);
    EXPECT_EQ(engine::Application::targetFrameRate, 30);
    EXPECT_TRUE(On(c->batteryBtn_on));
    Tap(c->batteryBtn_on);
    EXPECT_EQ(PlayerPrefs::GetInt(PlayerSystem::saveBatteryKey), 0);
    EXPECT_EQ(engine::Application::targetFrameRate, 60);
    EXPECT_TRUE(On(c->batteryBtn_off));
}

TEST_F(Settings, TheBackgroundImageIsHiddenInTheHomeOnly) {
    struct Case {
        S scene;
        bool bgShown;
    } cases[] = {{S::HOME, false}, {S::BATTLE, true}};
    for (auto k : cases) {
        LoadAndWait(k.scene);
        auto* c = OpenConfig();
        EXPECT_EQ(c->bg->gameObject()->activeSelf(), k.bgShown) << engine::EnumName(k.scene);
        // Closed so that the next case opens the window anew, in its own scene.
        windows().CloseUI(W::CONFIG);
    }
}

TEST_F(Settings, ContinueAndTheBackgroundBothCloseAndRestoreTime) {
    struct Case {
        const char* what;
        // Points are offsets from the middle, 540 by 960, with y growing upward: 960 - 290 is 670,
        // below the middle, and 120 is near the bottom edge.
        glm::vec2 point;
    } cases[] = {{"continue", {540, 960 - 290}}, {"background below the panel", {540, 120}}};
    for (const auto& k : cases) {
        OpenConfig();
        // Stopped by hand after the window has opened, so that a scale of 1 afterwards can only
        // come from the closing tap.
        engine::Time::SetTimeScale(0);
        engine::UIEventSystem::Click(k.point);
        EXPECT_FALSE(windows().IsWindowOpened(W::CONFIG)) << k.what;
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1) << k.what;
        EXPECT_EQ(AudioMgr::Instance->seModel.source->oneShotsPlaying(), 1) << k.what;
        // Lets time pass between the cases, since the next one again expects exactly one click
        // sound to be playing.
        h.Seconds(1);
    }
}

TEST_F(Settings, TappingThePanelDoesNotClose) {
    auto* c = OpenConfig();
    engine::UIEventSystem::Click({540, 960 + 560}); // the panel, beside the title
    EXPECT_TRUE(windows().IsWindowOpened(W::CONFIG));
    Tap(c->exitBtn);
    EXPECT_TRUE(engine::Application::isQuitting());
}

TEST_F(Settings, TheMainWindowGoesToTheRunnerAtTheHighestLevelOrHome) {
    // Set before the window opens; the battle button must start this level.
    PlayerData::Instance().nMaxLevelID = 5;
    auto* main = dynamic_cast<UIMain*>(Open(W::MAIN));
    ASSERT_NE(main, nullptr);
    h.Frame();
    const auto& texts = CSVLanguageCommon::Instance();
    EXPECT_EQ(main->battleBtnText->text, *texts.GetValueByKey("GoBattle"));
    EXPECT_EQ(main->HomeBtnText->text, *texts.GetValueByKey("GoHome"));
    Tap(main->battleBtn);
    EXPECT_EQ(PlayerSystem::Instance().curLevel.levelID, 5);
    // The scene index changes with the tap itself, while the load is still running; WaitHandOver
    // then steps frames until it is done.
    EXPECT_EQ(scenes.curSceneIndex(), S::BATTLE);
    WaitHandOver();
    // Opened again after the scene change instead of using the earlier pointer.
    main = dynamic_cast<UIMain*>(Open(W::MAIN));
    h.Frame();
    Tap(main->HomeBtn);
    EXPECT_EQ(scenes.curSceneIndex(), S::HOME);
}
