/*
 * Follows the game from boot to the runner, on to the home and back, checking when each scene
 * takes over and which windows are open meanwhile. A handler on the scene manager appends to the
 * fixture's hand-over list, and a helper steps frames until that list grows. The handler goes on
 * after boot but before the first step, so it catches the first hand-over too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/EngineRegistration.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/reflect/ComponentRegistry.h"
#include "game/boot/GameStateMgr.h"
#include "game/boot/GameBoot.h"
#include "game/tables/DeviceLanguage.h"
#include "game/ui/CameraMgr.h"
#include "game/ui/SceneMgr.h"
#include "game/boot/UILoading.h"
#include "game/ui/UITranslateScene.h"
#include "game/ui/UIWindowMgr.h"
#include "support/GameHarness.h"

namespace {
using S = ESCENEINDEX;

// The game as the player starts it: the entry scene, then runner -> home -> runner through the scene manager.
class SceneFlow : public ::testing::Test {
protected:
    SceneFlow() {
        // The harness member is built before this body runs. The language has to be forced before
        // boot, since the loading texts are compared in Chinese.
        GameBoot::Register();
        DeviceLanguage::Force(SystemLanguage::ChineseSimplified);
    }
    ~SceneFlow() override { DeviceLanguage::Force(std::nullopt); }

    struct HandOver {
        S scene;
        double at;
    };
    // Steps frames until the next hand-over; notes the loading window's lines and the transition window.
    HandOver NextHandOver() {
        const size_t before = handOvers.size();
        for (int i = 0; i < 1200 && handOvers.size() == before; ++i) {
            h.Frame();
            auto& windows = UIWindowMgr::Instance();
            // A text is noted only when it differs from the last one, so one that stays up for
            // many frames is listed once.
            if (auto* loading = dynamic_cast<UILoading*>(windows.GetWindow(EWINDOWINDEX::LOADING)))
                if (lines.empty() || lines.back() != loading->textDec->text) lines.push_back(loading->textDec->text);
            if (windows.IsWindowOpened(EWINDOWINDEX::TRANSSCENE)) ++transFrames;
        }
        // Fails on a timeout and also when two hand-overs came in one frame. After a timeout the
        // entry returned is the previous one, or NONE at -1 if there was none yet.
        EXPECT_EQ(handOvers.size(), before + 1);
        return handOvers.empty() ? HandOver{S::NONE, -1} : handOvers.back();
    }

    poptown::test::GameHarness h;
    std::vector<HandOver> handOvers;
    std::vector<std::string> lines;
    int transFrames = 0;
};
} // namespace

TEST_F(SceneFlow, BootThenRunnerHomeRunner) {
    ASSERT_TRUE(GameBoot::Boot());
    SceneMgr* scenes = SceneMgr::Instance.get();
    ASSERT_NE(scenes, nullptr);
    scenes->onHandOver.Add([this](S s) { handOvers.push_back({s, engine::Time::timeAsDouble()}); });
    double ingameAt = -1;
    GameStateMgr::Instance().onGameStateChange.Add([&](EGAMESTATE s) {
        if (s == EGAMESTATE::INGAME) ingameAt = engine::Time::timeAsDouble();
    });
    EXPECT_TRUE(UIWindowMgr::Instance().IsWindowOpened(EWINDOWINDEX::LOADING));

    // Boot: the loading window's lines in the phone's language, then the runner without a transition.
    HandOver first = NextHandOver();
    EXPECT_EQ(first.scene, S::BATTLE);
    // Counted from the change to INGAME, not from boot, with one 60 Hz frame of slack.
    EXPECT_NEAR(first.at - ingameAt, 2.0, 1.0 / 60 + 1e-6);
    EXPECT_EQ(lines, (std::vector<std::string>{"正在准备爆米花……", "正在检查新内容……", "准备就绪！"}));
    EXPECT_EQ(transFrames, 0);
    EXPECT_FALSE(UIWindowMgr::Instance().IsWindowOpened(EWINDOWINDEX::LOADING)) << "it went with the entry scene";
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->address(), "Assets/Scenes/Pack/Battle");
    ASSERT_TRUE(CameraMgr::Instance);
    EXPECT_TRUE(CameraMgr::Instance->GetUICamera()) << "the entry scene's UI camera lives on";

    // Runner -> home -> runner: each behind the transition window, each handed over 2 s after it began.
    for (S target : {S::HOME, S::BATTLE}) {
        h.Seconds(1);
        transFrames = 0;
        const double start = engine::Time::timeAsDouble();
        scenes->LoadScene(target);
        // No frame has run since LoadScene, so the flag, the window and its target must be set
        // within that call.
        EXPECT_TRUE(scenes->ishowTrans);
        auto* trans = dynamic_cast<UITranslateScene*>(UIWindowMgr::Instance().GetWindow(EWINDOWINDEX::TRANSSCENE));
        ASSERT_NE(trans, nullptr);
        EXPECT_EQ(trans->targetScene, target);
        HandOver next = NextHandOver();
        EXPECT_EQ(next.scene, target);
        EXPECT_NEAR(next.at - start, 2.0, 1.0 / 60 + 1e-6);
        // Two seconds at 60 frames a second are 120 steps; 115 leaves a few for the ends, where
        // the window may not be open.
        EXPECT_GE(transFrames, 115);
        EXPECT_FALSE(scenes->ishowTrans);
        EXPECT_FALSE(UIWindowMgr::Instance().IsWindowOpened(EWINDOWINDEX::TRANSSCENE));
        EXPECT_EQ(engine::SceneManager::GetActiveScene()->address(), scenes->SceneAddress(target));
    }
    // Only errors are checked; lines of other levels pass unread.
    for (const auto& line : h.log().Lines())
        if (line.level == engine::LogLevel::Error) {
            EXPECT_EQ(line.text.rfind("no json file in:", 0), 0u) << line.text; // a fresh player's saves
        }
}
