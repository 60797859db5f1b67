/*
 * Checks the stack of open windows: its order, the layers, which windows are shown, and when
 * instances and templates are released. Stack() lists ids from bottom to top, and a newly opened
 * window gets the layer one above the current top. An open mode acts on the windows already there
 * before the new one is loaded; a close mode acts after the window has been found and closed.
 * Closing takes a window off the stack at once, but its object is destroyed only with the next
 * frame, so tests run a frame before they look at what was destroyed.
 */
#include <typeinfo>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "game/assets/ResourceMgr.h"
#include "game/save/PlayerData.h"
#include "game/windows/BattleUI.h"
#include "game/windows/ConfigUI.h"
#include "game/windows/DeadUI.h"
#include "game/windows/UIHome.h"
#include "game/boot/UILoading.h"
#include "game/windows/UIMain.h"
#include "game/guide/UIGuide.h"
#include "game/guide/UIPictureTip.h"
#include "game/home/BuildingSystem.h"
#include "game/ui/UITransPlayer.h"
#include "game/ui/UITranslateScene.h"
#include "tests/game/ui/UiFixture.h"

using poptown::test::UiTest;
using W = EWINDOWINDEX;

namespace {
class WindowMgr : public UiTest {};
} // namespace

TEST_F(WindowMgr, EachOpenRaisesTheNewWindowOneStepAboveTheTop) {
    auto* config = Open(W::CONFIG);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->GetLayer(), 1);
    EXPECT_EQ(config->GetWindowIndex(), I(W::CONFIG));
    auto* guide = Open(W::UIGUIDE);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->GetLayer(), 2);
    EXPECT_EQ(Stack(), (std::vector<int>{I(W::CONFIG), I(W::UIGUIDE)}));
    EXPECT_EQ(windows().GetCurTopDepth(), 2);
    EXPECT_EQ(windows().PeekWindow(), guide);
}

TEST_F(WindowMgr, ReopeningTheTopRaisesItWithoutASecondInstanceAndShowsIt) {
    auto* config = Open(W::CONFIG);
    // Hiding leaves the window on the stack, so the next open finds the same instance and shows it
    // again.
    windows().HideFrontWindow();
    EXPECT_FALSE(Shown(config));
    EXPECT_EQ(Open(W::CONFIG), config);
    EXPECT_TRUE(Shown(config));
    // The window is itself the top with layer 1, so one above the top is 2, and then 3 for the
    // next open. Layers can therefore be higher than the number of open windows.
    EXPECT_EQ(config->GetLayer(), 2);
    EXPECT_EQ(Open(W::CONFIG)->GetLayer(), 3);
    EXPECT_EQ(Stack(), (std::vector<int>{I(W::CONFIG)}));
}

TEST_F(WindowMgr, ReopeningAWindowBelowTheTopBringsThatWindowToTheTop) {
    auto* battle = Open(W::BATTLE);
    auto* failed = Open(W::FAILED);
    EXPECT_EQ(Open(W::BATTLE), battle);
    // Battle moves from the bottom to the top and failed slides down. Failed keeps layer 2, so
    // battle goes from 1 to 3.
    EXPECT_EQ(Stack(), (std::vector<int>{I(W::FAILED), I(W::BATTLE)}));
    EXPECT_EQ(battle->GetLayer(), failed->GetLayer() + 1);
    EXPECT_EQ(windows().PeekWindow(), battle);
}

TEST_F(WindowMgr, CloseAllLeavesTheBottomWindow) {
    Watch(Open(W::LOADING), "LOADING");
    // With a single window, the bottom one is also the top, and it still stays.
    windows().CloseAll(false);
    EXPECT_EQ(Stack(), (std::vector<int>{I(W::LOADING)}));
    windows().CloseUI(W::LOADING);
    h.Frame();
    // Closing LOADING may have added its name, so the list is emptied before the order of the next
    // closes is checked.
    destroyed.clear();

    Watch(Open(W::BATTLE), "BATTLE");
    Watch(Open(W::FAILED), "FAILED");
    Watch(Open(W::CONFIG), "CONFIG");
    windows().CloseAll(false);
    EXPECT_EQ(Stack(), (std::vector<int>{I(W::BATTLE)}));
    h.Frame();
    // Windows are closed from the top down, so CONFIG goes before FAILED.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"CONFIG", "FAILED"}));
}

TEST_F(WindowMgr, CloseModes) {
    // OPENREMIND closes down to the bottom and shows it.
    auto* battle = Open(W::BATTLE);
    Watch(Open(W::FAILED), "FAILED");
    Watch(Open(W::CONFIG), "CONFIG");
    // Hides everything first, so that a shown battle window below can only be the work of the
    // close mode.
    windows().HideAllWindow();
    windows().CloseUI(W::CONFIG, EWINDOWCLOSEMODE::OPENREMIND);
    EXPECT_EQ(Stack(), (std::vector<int>{I(W::BATTLE)}));
    EXPECT_TRUE(Shown(battle));
    h.Frame();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"CONFIG", "FAILED"}));

    // OPENFRONT shows the new top, and on an emptied stack does nothing.
    auto* failed = Open(W::FAILED);
    windows().HideAllWindow();
    windows().CloseUI(W::FAILED, EWINDOWCLOSEMODE::OPENFRONT);
    EXPECT_TRUE(Shown(battle));
    // No frame has run since the close, so the object behind failed still exists and may be asked.
    EXPECT_FALSE(Shown(failed));
    windows().CloseUI(W::BATTLE, EWINDOWCLOSEMODE::OPENFRONT);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(windows().PeekWindow(), nullptr);
    EXPECT_EQ(windows().GetCurTopDepth(), 0);
}

TEST_F(WindowMgr, ClosingAWindowThatIsNotOpenRunsNoCloseStep) {
    auto* battle = Open(W::BATTLE);
    auto* failed = Open(W::FAILED);
    // Both windows are hidden, so a close step that ran by mistake would show one of them.
    windows().HideAllWindow();
    for (auto mode : {EWINDOWCLOSEMODE::OPENFRONT, EWINDOWCLOSEMODE::OPENREMIND})
        windows().CloseUI(W::CONFIG, mode);
    EXPECT_EQ(Stack(), (std::vector<int>{I(W::BATTLE), I(W::FAILED)}));
    EXPECT_FALSE(Shown(battle));
    EXPECT_FALSE(Shown(failed));
}

TEST_F(WindowMgr, CloseFrontOnTheRequestedTopLoadsAFreshInstance) {
    auto* first = Open(W::BATTLE);
    auto* config = Open(W::CONFIG);
    // A Ref turns false once its object is destroyed, while the plain pointer would be left
    // dangling.
    engine::Ref<UIBaseWindowViewModel> old(config);
    auto* fresh = Open(W::CONFIG, EWINDOWOPENMODE::CLOSEFRONT);
    ASSERT_NE(fresh, nullptr);
    // The old object lives until the next frame, so the new one cannot have been given its address
    // and the comparison is reliable.
    EXPECT_NE(fresh, config);
    EXPECT_EQ(Stack(), (std::vector<int>{I(W::BATTLE), I(W::CONFIG)}));
    // The old CONFIG leaves before the new layer is worked out: battle is at 1, so the fresh
    // window gets 2 and not 3.
    EXPECT_EQ(fresh->GetLayer(), first->GetLayer() + 1);
    h.Frame();
    EXPECT_FALSE(old);
}

TEST_F(WindowMgr, HideFrontPutsTheNewWindowAboveTheHiddenOne) {
    auto* battle = Open(W::BATTLE);
    auto* config = Open(W::CONFIG, EWINDOWOPENMODE::HIDEFRONT);
    EXPECT_FALSE(Shown(battle));
    EXPECT_TRUE(Shown(config));
    // A hidden window still counts as the top: battle keeps layer 1, so config gets 2.
    EXPECT_EQ(config->GetLayer(), 2);
}

TEST_F(WindowMgr, AnIdMissingFromTheTableFailsAfterTheModeStep) {
    auto* battle = Open(W::BATTLE);
    auto* failed = Open(W::FAILED);
    // The windows are hidden before the id is looked up and are not shown again when that fails. A
    // caller that gets null back is left with the whole stack hidden.
    EXPECT_EQ(windows().OpenUI(99, EWINDOWOPENMODE::HIDEALL), nullptr);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "no window id:99"));
    EXPECT_FALSE(Shown(battle));
    EXPECT_FALSE(Shown(failed));
    EXPECT_EQ(Stack(), (std::vector<int>{I(W::BATTLE), I(W::FAILED)}));
    EXPECT_FALSE(windows().IsWindowOpened(99));
}

TEST_F(WindowMgr, PopWindowHandsTheWindowBackAsItWas) {
    struct Case {
        bool hidden;
    } cases[] = {{false}, {true}};
    for (auto c : cases) {
        Open(W::BATTLE);
        auto* config = windows().OpenStaticUI(I(W::CONFIG));
        if (c.hidden) windows().HideFrontWindow();
        // Takes the window off the stack without closing it: shown or hidden stays as it was and
        // its static id is dropped. From here on the caller has to release it.
        EXPECT_EQ(windows().PopWindow(), config);
        EXPECT_EQ(Shown(config), !c.hidden);
        EXPECT_FALSE(windows().IsWindowOpened(W::CONFIG));
        EXPECT_TRUE(windows().openedStaticWindowID.empty());
        EXPECT_EQ(Stack(), (std::vector<int>{I(W::BATTLE)}));
        h.Frame();
        ASSERT_TRUE(config->IsAlive()) << "a popped window is not released";
        // Since the manager no longer knows the window, it is released directly through
        // ResourceMgr.
        ResourceMgr::Instance().ReleaseInstanceObject(config->gameObject());
        // Empties the stack, so that the second pass starts like the first and the final PopWindow
        // finds nothing.
        windows().CloseUI(W::BATTLE);
        h.Frame();
    }
    EXPECT_EQ(windows().PopWindow(), nullptr);
}

TEST_F(WindowMgr, StaticIdsLeaveWithTheirWindowOrWithClearAll) {
    windows().OpenStaticUI(I(W::BATTLE));
    windows().OpenStaticUI(I(W::CONFIG));
    windows().OpenStaticUI(I(W::CONFIG));
    // Opening CONFIG a second time as static does not list its id twice.
    EXPECT_EQ(windows().openedStaticWindowID, (std::vector<int>{I(W::BATTLE), I(W::CONFIG)}));
    windows().CloseUI(W::CONFIG);
    EXPECT_EQ(windows().openedStaticWindowID, (std::vector<int>{I(W::BATTLE)}));
    windows().ClearAllUI();
    // The static list is emptied completely, even though the bottom window, which was opened as
    // static, stays open.
    EXPECT_TRUE(windows().openedStaticWindowID.empty());
    EXPECT_TRUE(windows().IsWindowOpened(W::BATTLE)) << "the bottom window stays";
}

TEST_F(WindowMgr, ARegistrationWhoseWindowIsGoneIsDroppedAndTheNextOpenLoadsAgain) {
    auto* battle = Open(W::BATTLE);
    auto* config = Open(W::CONFIG);
    // As when its scene goes: the object is destroyed without a close.
    engine::Object::DestroyImmediate(battle->gameObject());
    // The lookup notices that the object is gone, answers false, and the stack no longer lists it.
    EXPECT_FALSE(windows().IsWindowOpened(W::BATTLE));
    EXPECT_EQ(Stack(), (std::vector<int>{I(W::CONFIG)}));
    auto* again = Open(W::BATTLE);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(Shown(again));
    // The new window is placed above config, the only one left, and does not take back its old
    // place at the bottom.
    EXPECT_EQ(again->GetLayer(), config->GetLayer() + 1);
    EXPECT_EQ(Stack(), (std::vector<int>{I(W::CONFIG), I(W::BATTLE)}));
}

TEST_F(WindowMgr, ClosingReleasesTheInstanceAndItsTemplate) {
    const std::string address = "Assets/PackResources/Prefab/UI/Window/UIConfig.prefab";
    engine::Ref<UIBaseWindowViewModel> config(Open(W::CONFIG));
    EXPECT_EQ(engine::AssetDatabase::RefCount<engine::Prefab>(address), 1);
    windows().CloseUI(W::CONFIG);
    // The template's hold is given up during the close itself, before the frame that destroys the
    // window object.
    EXPECT_EQ(engine::AssetDatabase::RefCount<engine::Prefab>(address), 0);
    h.Frame();
    EXPECT_FALSE(config);
}

// Every window of the table loads from its template with its class and its widgets, without a message.
TEST_F(WindowMgr, EveryWindowOfTheTableOpensFromItsTemplate) {
    // Keeping references to type_info is fine, as these objects last for the whole program.
    struct Case {
        W id;
        const std::type_info& type;
    } cases[] = {
        {W::MAIN, typeid(UIMain)},
        {W::LOADING, typeid(UILoading)},
        {W::FAILED, typeid(DeadUI)},
        {W::BATTLE, typeid(BattleUI)},
        {W::SUCCESS, typeid(UIBaseWindowViewModel)},
        {W::CONFIG, typeid(ConfigUI)},
        {W::Home, typeid(UIHome)},
        {W::TRANSSCENE, typeid(UITranslateScene)},
        {W::TRANSPLAYER, typeid(UITransPlayer)},
        {W::UIGUIDE, typeid(UIGuide)},
        {W::UIPICTURETIPS, typeid(UIPictureTip)},
    };
    // The settlement shows the player's bonus ability and the home window the areas: a fresh save
    // reports each missing file once.
    PlayerData::Instance().GetPlayerAbility(EPLAYERABILITY::RESULTEXTRATIMES);
    BuildingSystem::Instance().Init();
    // Drops the reports provoked just above, so that the final check counts only what opening the
    // windows logs.
    h.log().Clear();
    for (const auto& c : cases) {
        auto* w = Open(c.id);
        // Stops the test here on null, because typeid on a null pointer's target throws.
        ASSERT_NE(w, nullptr) << engine::EnumName(c.id);
        // Compares the exact class, so a window that only derives from the expected one fails.
        // SUCCESS has no class of its own and uses the base.
        EXPECT_EQ(typeid(*w), c.type) << engine::EnumName(c.id);
        EXPECT_EQ(w->mCanvas.get(), w->GetComponent<engine::Canvas>());
    }
    auto* loading = dynamic_cast<UILoading*>(windows().GetWindow(W::LOADING));
    // These references have to be filled in by the template; a null one means that a widget was
    // not connected.
    EXPECT_TRUE(loading->textDec && loading->slid);
    auto* config = dynamic_cast<ConfigUI*>(windows().GetWindow(W::CONFIG));
    EXPECT_TRUE(config->bg && config->backGround && config->continueBtn && config->exitBtn && config->musicBtn_on &&
                config->musicBtn_off && config->audioBtn_on && config->audioBtn_off && config->vibraBtn_on &&
                config->vibraBtn_off);
    auto* main = dynamic_cast<UIMain*>(windows().GetWindow(W::MAIN));
    EXPECT_TRUE(main->battleBtn && main->HomeBtn && main->battleBtnText && main->HomeBtnText);
    auto* home = dynamic_cast<UIHome*>(windows().GetWindow(W::Home));
    EXPECT_TRUE(home->textCurMoney && home->textBuildState && home->settingText && home->settingButton && home->btnGoto);
    auto* tips = dynamic_cast<UIPictureTip*>(windows().GetWindow(W::UIPICTURETIPS));
    EXPECT_TRUE(tips->image && tips->words && tips->housekeeperName && tips->nextBtn);
    auto* trans = dynamic_cast<UITranslateScene*>(windows().GetWindow(W::TRANSSCENE));
    EXPECT_TRUE(trans->bgImage);
    EXPECT_FALSE(trans->battleResList.empty());
    EXPECT_FALSE(trans->homeResList.empty());
    // The transition shows only one picked address at a time, so a wrong entry would go unnoticed
    // in many runs. Here each address is looked up.
    for (const auto& list : {trans->battleResList, trans->homeResList})
        for (const auto& address : list) EXPECT_TRUE(engine::AssetDatabase::Exists(address)) << address;
    h.Frame(2); // first updates: language texts filled
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_EQ(h.log().Lines().size(), 0u) << h.log().Lines().front().text;
}
