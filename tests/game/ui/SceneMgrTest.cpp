/*
 * Checks how SceneMgr changes scenes and what happens to the windows on the way. LoadScene takes
 * over the new target at once, while the load itself runs on over later frames behind a transition
 * window. The hand-over ends it: the transition closes, and the runner's hidden window is shown or
 * the arrival at home begins. The first load shows no transition, so tests that need one do a
 * LoadAndWait first. Other tests open the loading, teleport and transition windows directly,
 * without a scene change.
 */
#include <algorithm>

#include "engine/reflect/Reflect.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "game/assets/DownloadMgr.h"
#include "game/boot/GameStateMgr.h"
#include "game/arrival/EnterHome.h"
#include "game/tables/CSVLanguageCommon.h"
#include "game/ui/ComSetUICamera.h"
#include "game/boot/UILoading.h"
#include "game/ui/UITranslateScene.h"
#include "tests/game/ui/UiFixture.h"

using poptown::test::UiTest;
using S = ESCENEINDEX;
using W = EWINDOWINDEX;

namespace {
class Scenes : public UiTest {
protected:
    // Managers() can be called here because the UiTest base is complete before this member is set.
    Scenes() : scenes(Managers()) {}
    UITranslateScene* Trans() { return dynamic_cast<UITranslateScene*>(windows().GetWindow(W::TRANSSCENE)); }
    SceneMgr& scenes;
};
} // namespace

TEST_F(Scenes, TheFirstLoadShowsNoTransitionAndReportsItsTargetAtOnce) {
    EXPECT_EQ(scenes.curSceneIndex(), S::NONE);
    scenes.LoadScene(S::BATTLE);
    // The index already names the target while the load is still running, so it does not say which
    // scene is on screen.
    EXPECT_EQ(scenes.curSceneIndex(), S::BATTLE);
    EXPECT_TRUE(engine::SceneManager::isLoading());
    EXPECT_FALSE(scenes.ishowTrans);
    EXPECT_FALSE(windows().IsWindowOpened(W::TRANSSCENE));
    LoadAndWait(S::BATTLE);
}

TEST_F(Scenes, ALoadOfTheCurrentSceneOrDuringALoadIsRefused) {
    LoadAndWait(S::BATTLE);
    // Emptied so that the check below cannot be met by a line from the first load.
    h.log().Clear();
    scenes.LoadScene(S::BATTLE);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "load same scene:BATTLE"));
    EXPECT_FALSE(scenes.isLoading());
    EXPECT_FALSE(windows().IsWindowOpened(W::TRANSSCENE));

    scenes.LoadScene(S::HOME);
    // HOME is already the current index although its load is still running, so the same-scene
    // refusal comes before the one for a running load.
    scenes.LoadScene(S::HOME);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "load same scene:HOME"));
    // Differs from the running target, so it gets past the same-scene check and is refused for the
    // load in progress.
    scenes.LoadScene(S::BATTLE);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "load scene while loading:BATTLE"));
    EXPECT_EQ(scenes.curSceneIndex(), S::HOME);
}

TEST_F(Scenes, TheHandOverComesNoSoonerThanMinTimeAfterTheLoadBegan) {
    // An instant load still waits out the minimum of 2 s. A load that takes 3 s of real time has
    // used the minimum up, so the hand-over follows after about three frames of game time, 3/60 s.
    struct Case {
        double loadRealSeconds; // extra real time the load takes
        double expectedGameSeconds;
    } cases[] = {{0, 2.0}, {3, 3.0 / 60}};
    LoadAndWait(S::HOME);
    for (auto c : cases) {
        const double start = engine::Time::timeAsDouble();
        scenes.LoadScene(S::BATTLE);
        h.clock().Advance(c.loadRealSeconds);
        WaitHandOver();
        // The hand-over can only fall on a frame, so one frame of 1/60 s is allowed either way.
        EXPECT_NEAR(handOverTime - start, c.expectedGameSeconds, 1.0 / 60 + 1e-6) << c.loadRealSeconds;
        // Goes back to HOME, or the next pass would ask for the current scene and be refused.
        LoadAndWait(S::HOME);
    }
}

TEST_F(Scenes, TheTransitionPictureComesFromTheTargetsListAndGoesWithTheWindow) {
    LoadAndWait(S::BATTLE);
    // Starts with HOME because BATTLE is the current scene, then alternates so that both lists are
    // used.
    for (int i = 0; i < 4; ++i) {
        const S target = i % 2 == 0 ? S::HOME : S::BATTLE;
        // Each pass has its own fixed seed: the picks can differ between passes but repeat from
        // run to run. The check asks only that the picture is in the list, not which one it is.
        engine::Random::InitState(100 + i);
        scenes.LoadScene(target);
        auto* trans = Trans();
        ASSERT_NE(trans, nullptr);
        EXPECT_TRUE(scenes.ishowTrans);
        EXPECT_EQ(scenes.transUI.get(), trans);
        const auto& list = target == S::HOME ? trans->homeResList : trans->battleResList;
        // A copy, because the window and its image are gone when the picture's count is read again
        // after the hand-over.
        const std::string picture = trans->bgImage->sprite;
        EXPECT_NE(std::find(list.begin(), list.end(), picture), list.end()) << picture;
        // A short caption says where the player is going.
        EXPECT_EQ(trans->captionText->text,
                  CSVLanguageCommon::Instance().GetValueByKey(UITranslateScene::CaptionKey(target)).value());
        EXPECT_FALSE(trans->captionText->text.empty());
        EXPECT_EQ(engine::AssetDatabase::RefCount<engine::Texture>(picture), 1);
        // The transition window outlives the scene it was opened in.
        for (int f = 0; f < 5; ++f) h.Frame();
        EXPECT_TRUE(windows().IsWindowOpened(W::TRANSSCENE));
        WaitHandOver();
        EXPECT_FALSE(scenes.ishowTrans);
        EXPECT_FALSE(windows().IsWindowOpened(W::TRANSSCENE));
        EXPECT_EQ(engine::AssetDatabase::RefCount<engine::Texture>(picture), 0);
    }
}

TEST_F(Scenes, TheEndOfATransitionIntoTheRunnerShowsItsHiddenWindow) {
    LoadAndWait(S::HOME);
    scenes.LoadScene(S::BATTLE);
    for (int f = 0; f < 5; ++f) h.Frame();
    // The level's set-up opens the battle window while the transition is up; it hides itself.
    ASSERT_TRUE(scenes.ishowTrans);
    auto* battle = Open(W::BATTLE);
    battle->gameObject()->SetActive(false);
    // Opened later, the battle window lies above the transition and would cover it, which is why
    // it has to stay hidden until the hand-over.
    EXPECT_GT(battle->GetLayer(), Trans()->GetLayer());
    WaitHandOver();
    EXPECT_TRUE(Shown(battle));
    EXPECT_EQ(Stack(), (std::vector<int>{I(W::BATTLE)}));
}

TEST_F(Scenes, TheEndOfATransitionIntoTheHomeStartsTheArrival) {
    LoadAndWait(S::BATTLE);
    scenes.LoadScene(S::HOME);
    for (int f = 0; f < 5; ++f) h.Frame();
    // The arrival object is made by hand if the load has not brought one.
    if (!EnterHome::Instance) engine::AssetDatabase::Instantiate("Assets/PackResources/Prefab/Home/HomeTravel.prefab");
    ASSERT_TRUE(EnterHome::Instance);
    // Still closed at this point, so the home window seen below was opened by the hand-over and
    // not by the load.
    EXPECT_FALSE(windows().IsWindowOpened(W::Home));
    WaitHandOver();
    // The arrival opens the home window and gives the character its controller.
    EXPECT_TRUE(windows().IsWindowOpened(W::Home));
    EXPECT_TRUE(EnterHome::Instance->controller);
}

TEST_F(Scenes, LeavingTheRunnerClearsItsWindowsAndReleasesTheOnesGoneWithTheScene) {
    LoadAndWait(S::BATTLE);
    const std::string battleTemplate = "Assets/PackResources/Prefab/UI/Window/UIBattle.prefab";
    Open(W::BATTLE);
    Open(W::CONFIG);
    scenes.LoadScene(S::HOME);
    // Cleared before the load: all but the bottom window.
    EXPECT_FALSE(windows().IsWindowOpened(W::CONFIG));
    EXPECT_TRUE(windows().IsWindowOpened(W::BATTLE));
    // The template is still held once here, so the 0 at the end shows a real release.
    EXPECT_EQ(engine::AssetDatabase::RefCount<engine::Prefab>(battleTemplate), 1);
    WaitHandOver();
    // The runner window went with its scene: its registration and its template's hold are dropped.
    EXPECT_FALSE(windows().IsWindowOpened(W::BATTLE));
    EXPECT_EQ(Stack(), (std::vector<int>{I(W::Home)})); // the arrival's window only
    EXPECT_EQ(engine::AssetDatabase::RefCount<engine::Prefab>(battleTemplate), 0);
}

TEST_F(Scenes, TheLoadingWindowFollowsTheGameState) {
    // What the player sees in one frame. The equality lets note() skip frames that look like the
    // one before, so seen holds the changes only.
    struct Shown {
        float slider;
        std::string text;
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> seen;
    auto* loading = dynamic_cast<UILoading*>(Open(W::LOADING));
    ASSERT_NE(loading, nullptr);
    auto note = [&] {
        h.Frame();
        Shown now{loading->slid->value(), loading->textDec->text};
        if (seen.empty() || !(seen.back() == now)) seen.push_back(now);
    };
    DownloadMgr::updateCheckForTests = []() -> engine::Routine { co_await engine::WaitForSeconds{0.1f}; };
    note();
    auto& states = GameStateMgr::Instance();
    states.OnEnterGame();
    note();
    scenes.StartCoroutine(states.CheckDownload());
    for (int f = 0; f < 3; ++f) note();
    for (int f = 0; f < 10; ++f) note();
    // The hook is static and would carry over into later tests. It is reset before the assert,
    // which would leave the test early on failure.
    DownloadMgr::updateCheckForTests = nullptr;
    ASSERT_EQ(states.GameState(), EGAMESTATE::INITFINISH);
    const auto& t = CSVLanguageCommon::Instance();
    EXPECT_EQ(seen, (std::vector<Shown>{{0, *t.GetValueByKey("GameInitialize")},
                                        {0.5f, *t.GetValueByKey("GameInitialize")},
                                        {0.6f, *t.GetValueByKey("GameDownload")},
                                        {1, *t.GetValueByKey("GameInitFinish")}}));
}

TEST_F(Scenes, TheTeleportWindowClosesItselfAfterItsDelay) {
    Open(W::TRANSPLAYER);
    // Looks shortly before and shortly after one second: still open at 0.9 s, closed at 1.1 s.
    h.Seconds(0.9);
    EXPECT_TRUE(windows().IsWindowOpened(W::TRANSPLAYER));
    h.Seconds(0.2);
    EXPECT_FALSE(windows().IsWindowOpened(W::TRANSPLAYER));
}

TEST_F(Scenes, NewWindowsPointAtTheRegisteredUICamera) {
    auto* go = engine::GameObject::Create("UICamera");
    auto* cam = go->AddComponent<engine::Camera>();
    // A disabled camera is registered all the same.
    cam->SetEnabled(false);
    go->AddComponent<ComSetUICamera>();
    // The frame lets the component register the camera; the window opened afterwards picks it up
    // as its world camera.
    h.Frame();
    EXPECT_EQ(CameraMgr::Instance->GetUICamera(), cam);
    EXPECT_EQ(Open(W::CONFIG)->mCanvas->worldCamera.get(), cam);
}

TEST_F(Scenes, AHandOverWithoutItsTransitionWindowStillEndsTheTransition) {
    LoadAndWait(S::BATTLE);
    scenes.LoadScene(S::HOME);
    ASSERT_TRUE(scenes.ishowTrans);
    // Destroys the window without a close, so ishowTrans is still set and the hand-over finds
    // nothing to close.
    engine::Object::DestroyImmediate(Trans()->gameObject());
    WaitHandOver();
    // Else the runner window would hide itself in every later level.
    EXPECT_FALSE(scenes.ishowTrans);
}

TEST_F(Scenes, AnEmptyPictureListIsReportedAndKeepsThePicture) {
    auto* trans = dynamic_cast<UITranslateScene*>(Open(W::TRANSSCENE));
    const std::string before = trans->bgImage->sprite;
    trans->homeResList.clear();
    // An empty list has nothing to pick from, so the old picture stays. The target is still
    // recorded, and the window keeps working for the scene change.
    trans->SetCurScene(S::HOME);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "no transition picture for:HOME"));
    EXPECT_EQ(trans->bgImage->sprite, before);
    EXPECT_EQ(trans->targetScene, S::HOME);
}
