/*
 * Runs the game's boot in a harness and checks the order and timing of its states, the managers it
 * leaves behind and the sound settings it takes from the preferences. The fixture records every
 * state change with its game time and frame, and the tests then compare differences between those
 * records, not absolute times. Preferences and the update-check hook are static, so they are put
 * back around each test. A last test, without the fixture, runs the download routine alone on a
 * small component.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/reflect/Reflect.h"
#include "engine/app/EngineRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/assets/DownloadMgr.h"
#include "engine/reflect/ComponentRegistry.h"
#include "game/boot/GameBoot.h"
#include "game/boot/GameStateMgr.h"
#include "game/player/PlayerSystem.h"
#include "game/save/PlayerData.h"
#include "game/services/AudioMgr.h"
#include "game/ui/SceneMgr.h"
#include "game/ui/UIWindowMgr.h"
#include "support/GameHarness.h"

using poptown::test::GameHarness;

namespace {
struct Seen {
    EGAMESTATE state;
    double gameTime;
    int64_t frame;
};

class Boot : public ::testing::Test {
protected:
    void SetUp() override { engine::PlayerPrefs::ResetForTests(); }
    void TearDown() override {
        // The hook is static: left in place, it would make the next test's boot wait for this
        // one's update check.
        DownloadMgr::updateCheckForTests = nullptr;
        engine::PlayerPrefs::ResetForTests();
    }
    // The game's boot; returns when INGAME is reached (or 10 s).
    void RunBoot() {
        GameBoot::Register();
        // The listener has to be added before Boot, or the first state, INIT, could be missed.
        GameStateMgr::Instance().onGameStateChange.Add([this](EGAMESTATE s) {
            seen.push_back({s, engine::Time::timeAsDouble(), engine::Time::frameCount()});
        });
        ASSERT_TRUE(GameBoot::Boot());
        // Noted right after Boot, because the window is gone by the time the test body does its
        // checks.
        loadingOpened = UIWindowMgr::Instance().IsWindowOpened(EWINDOWINDEX::LOADING);
        while (GameStateMgr::Instance().GameState() != EGAMESTATE::INGAME && engine::Time::timeAsDouble() < 10) h.Frame();
    }
    // Gives the time the state was first entered, or -1 if it never was.
    double When(EGAMESTATE s) const {
        for (auto& x : seen)
            if (x.state == s) return x.gameTime;
        return -1;
    }
    GameHarness h;
    std::vector<Seen> seen;
    bool loadingOpened = false;
};
} // namespace

TEST_F(Boot, WalksTheStatesInOrderAndRequestsTheRunnerAtTheHighestLevel) {
    // Must be set before the boot, which takes the level to request from it.
    PlayerData::Instance().nMaxLevelID = 4;
    RunBoot();
    std::vector<EGAMESTATE> order;
    for (auto& s : seen) order.push_back(s.state);
    EXPECT_EQ(order, (std::vector<EGAMESTATE>{EGAMESTATE::INIT, EGAMESTATE::DOWNLOADING, EGAMESTATE::INITFINISH,
                                              EGAMESTATE::START, EGAMESTATE::INGAME}));
    EXPECT_TRUE(h.log().Contains("Enter Game"));
    EXPECT_TRUE(h.log().Contains("Check download"));
    // The update check ends one frame after it began.
    EXPECT_EQ(seen[2].frame - seen[1].frame, 1);
    EXPECT_NEAR(When(EGAMESTATE::DOWNLOADING) - When(EGAMESTATE::INIT), 0.5, 1e-6);
    EXPECT_NEAR(When(EGAMESTATE::START) - When(EGAMESTATE::INITFINISH), 0.5, 1e-6);
    // A quick start still waits for 2 s after the routine began, not 1.
    EXPECT_NEAR(When(EGAMESTATE::INGAME) - When(EGAMESTATE::INIT), 2.0, 1.0 / 60 + 1e-6);
    EXPECT_EQ(PlayerSystem::Instance().curLevel.levelID, 4);
    ASSERT_TRUE(SceneMgr::Instance);
    EXPECT_EQ(SceneMgr::Instance->curSceneIndex(), ESCENEINDEX::BATTLE);
    // INGAME is reached while the battle scene is still loading; the frames below let the load
    // finish.
    EXPECT_TRUE(engine::SceneManager::isLoading());
    // The managers live on the entry object, which survives scene loads.
    h.Frame(5);
    EXPECT_TRUE(SceneMgr::Instance && AudioMgr::Instance);
    EXPECT_EQ(SceneMgr::Instance->gameObject()->scene(), engine::SceneManager::persistentScene());
    EXPECT_TRUE(loadingOpened);
    // The loading window went with the entry scene and closed its own id.
    EXPECT_FALSE(UIWindowMgr::Instance().IsWindowOpened(EWINDOWINDEX::LOADING));
}

TEST_F(Boot, ASlowContentUpdateIsFollowedByHalfASecondOnly) {
    // Replaces the real check with a wait of 5 s, longer than the 2 s minimum that decides a quick
    // start.
    DownloadMgr::updateCheckForTests = []() -> engine::Routine { co_await engine::WaitForSeconds{5.0f}; };
    RunBoot();
    const double updateEnd = When(EGAMESTATE::INITFINISH);
    EXPECT_NEAR(updateEnd - When(EGAMESTATE::DOWNLOADING), 5.0, 1.0 / 60 + 1e-6);
    // Counted from INIT, downloading starts at 0.5 s, the update ends near 5.5 s and INGAME
    // follows near 6 s. The 2 s minimum has long passed, so the half second after INITFINISH is
    // all that remains.
    EXPECT_NEAR(When(EGAMESTATE::INGAME) - updateEnd, 0.5, 1.0 / 60 + 1e-6);
}

TEST_F(Boot, PreferenceSwitchesSetTheVolumes) {
    // Each switch is on when its key is absent or nonzero, as the 7 shows, and off only at 0.
    // Volumes are listed in percent, 0 to 100.
    struct Case {
        int music, sound, vibra; // -1: key absent
        bool canMusic, canSound, canVibra;
        int musicVolume, fxVolume;
    } cases[] = {
        {-1, -1, -1, true, true, true, 100, 100},
        {0, -1, -1, false, true, true, 0, 100},
        {1, 0, 0, true, false, false, 100, 0},
        {7, 1, 1, true, true, true, 100, 100},
    };
    for (auto& c : cases) {
        // Every case boots again in its own harness. Clearing the preferences matters as well: a
        // key marked -1 is not written, so it would otherwise keep the value of the case before.
        GameHarness fresh;
        engine::PlayerPrefs::ResetForTests();
        auto put = [](const char* k, int v) {
            if (v >= 0) engine::PlayerPrefs::SetInt(k, v);
        };
        put("canMusic", c.music);
        put("canSound", c.sound);
        put("canVibra", c.vibra);
        // The keys must be in place by now, since the boot reads them.
        ASSERT_TRUE(GameBoot::Boot());
        fresh.Frame();
        auto& p = PlayerSystem::Instance();
        EXPECT_EQ(p.canMusic, c.canMusic);
        EXPECT_EQ(p.canSound, c.canSound);
        EXPECT_EQ(p.canVibra, c.canVibra);
        ASSERT_TRUE(AudioMgr::Instance);
        // The audio source's volume runs from 0 to 1, so 100 percent is compared as 1.0.
        EXPECT_FLOAT_EQ(AudioMgr::Instance->mainAudioModel.source->volume, c.musicVolume / 100.0f);
        EXPECT_FLOAT_EQ(AudioMgr::Instance->seModel.source->volume, c.fxVolume / 100.0f);
    }
}

TEST(DownloadMgr, ADownloadWithNoRemoteDependenciesSucceeds) {
    GameHarness h;
    // StartCoroutine is called on a component, so an empty one is declared here just to run the
    // routine.
    struct Runner : engine::Behaviour {
        POPTOWN_COMPONENT(Runner, engine::Behaviour)
    };
    auto* r = engine::GameObject::Create("r")->AddComponent<Runner>();
    r->StartCoroutine(DownloadMgr::StartDownloadAsync({"Assets/Scenes/Pack/Battle"}));
    h.Frame(3);
    const auto& lines = h.log().Lines();
    // Exactly two lines may be logged, so any extra warning fails the test; the ASSERT also guards
    // the indexing below.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "get state:Succeeded");
    EXPECT_EQ(lines[1].text, "download success");
}
