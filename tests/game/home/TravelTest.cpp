/*
 * Plays the ways a character moves about or leaves the home: transfer stations, the door to the
 * next level and the go button, plus the window that shows areas and balance. Tests build bare
 * objects with colliders, let frames run so the triggers fire, then read positions, windows and
 * the host's recorded analytics and vibrations. Buildings are unlocked through BuildingSystem,
 * whose unlock event moves the door and refreshes the home window. Both exits from the home end in
 * the battle scene and report a single quit event.
 */
#include <glm/glm.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/SpriteMask.h"
#include "game/home/BuildingSystem.h"
#include "game/home/NextLevel.h"
#include "game/home/TransStationModel.h"
#include "game/player/PlayerSystem.h"
#include "game/save/PlayerData.h"
#include "game/services/SDKMgr.h"
#include "game/tables/CSVAbilityLevel.h"
#include "game/tables/CSVLanguageCommon.h"
#include "game/tables/CSVNextLevelDoorConfig.h"
#include "game/windows/UIHome.h"
#include "engine/anim/Animation.h"
#include "tests/game/save/TableFixtures.h"
#include "tests/game/ui/UiFixture.h"

using poptown::test::UiTest;
using S = ESCENEINDEX;
using W = EWINDOWINDEX;

namespace {
class Travel : public UiTest {
protected:
    Travel() : scenes(Managers()) { SDKMgr::Instance().Init(); }

    // The character: a body with a sphere, tagged as the triggers expect.
    engine::GameObject* Character(glm::vec3 at) {
        auto* go = engine::GameObject::Create("Controller");
        go->SetTag("Player");
        // Kinematic, so gravity does not pull the body away and it stays where SetPosition puts
        // it.
        go->AddComponent<engine::Rigidbody>()->isKinematic = true;
        go->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        go->transform()->SetPosition(at);
        return go;
    }
    engine::GameObject* Trigger(const std::string& name, glm::vec3 at) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        // A side of 2 reaches one unit each way, enough to hold a character standing at height 0.5
        // over the same spot.
        box->SetSize({2, 2, 2});
        return go;
    }
    // Pays each building's price with every level won, which unlocks it as the home would.
    static void Unlock(std::initializer_list<int> ids) {
        PlayerData::Instance().nMaxLevelID = 20;
        for (int id : ids) {
            BuildingData* data = BuildingSystem::Instance().GetBuildingData(id);
            // Fills the building's own payment counter, so the player's balance is not spent. The
            // id must have a building, as the pointer is used unchecked.
            data->curMoneyForUnlock = data->item->nTargetMoney;
            // A failed ASSERT here leaves only this helper; the calling test carries on.
            ASSERT_TRUE(BuildingSystem::Instance().CheckBuildingUnlock(id)) << id;
        }
    }
    std::vector<std::string> Quits() {
        std::vector<std::string> out;
        for (const auto& line : h.host().Analytics())
            if (line.rfind("ud_tycoon_quit", 0) == 0) out.push_back(line);
        return out;
    }
    SceneMgr& scenes;
};

// Standing on a station fills it; only a full 1.5 s sends the character, 0.5 s after the transfer window.
TEST_F(Travel, AStationSendsOnlyAfterAFullStandAndAfterItsWait) {
    struct Case {
        double stand;
        bool teleports;
    } cases[] = {{1.4, false}, {1.5, true}};
    // The short stand runs first, so the full one also proves that an abandoned attempt leaves
    // nothing behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stand);
        auto* station = Trigger("Station", {0, 0, 0});
        auto* model = station->AddComponent<TransStationModel>();
        auto* mask = station->AddComponent<engine::SpriteMask>();
        auto* progress = station->AddComponent<ProgressMask>();
        progress->mask = mask;
        model->progressMask = progress;
        model->target = engine::GameObject::Create("Target");
        model->target->transform()->SetPosition({20, 0, 5});
        auto* body = Character({0, 0.5f, 0});
        PlayerSystem::Instance().canControl = true;
        const double start = engine::Time::timeAsDouble();
        double windowAt = -1, movedAt = -1;
        // One second past the stand leaves room for the 0.5 s wait: the full case runs to 2.5 s
        // and the move is due at about 2.0 s.
        while (engine::Time::timeAsDouble() - start < c.stand + 1.0) {
            h.Frame();
            const double t = engine::Time::timeAsDouble() - start;
            // -1 means not seen yet, so each time keeps the first frame in which the event was
            // visible.
            if (windowAt < 0 && windows().IsWindowOpened(W::TRANSPLAYER)) windowAt = t;
            if (movedAt < 0 && body->transform()->position().x > 10) movedAt = t;
            // This must come after the window check above. At 1.5 s the window may open in this
            // very frame; windowAt is then set and the character stays. At 1.4 s it is still
            // unset, so the character steps off and the mask has to drop back to 0.
            if (t >= c.stand && body->transform()->position().x < 10 && windowAt < 0) {
                body->transform()->SetPosition({-10, 0.5f, 0}); // steps off before the window
                h.Frame(2);
                EXPECT_EQ(mask->alphaCutoff, 0);
            }
        }
        EXPECT_EQ(movedAt >= 0, c.teleports);
        if (c.teleports) {
            // The tolerances are in frames of 1/60 s: two and a half for the window, one and a
            // half for the wait that follows it.
            EXPECT_NEAR(windowAt, 1.5, 2.5 / 60);
            EXPECT_NEAR(movedAt - windowAt, 0.5, 1.5 / 60);
            // The body takes the target's position exactly, its height included: y goes from 0.5
            // to 0.
            EXPECT_EQ(body->transform()->position(), glm::vec3(20, 0, 5));
            EXPECT_TRUE(PlayerSystem::Instance().canControl);
            EXPECT_EQ(h.host().vibrations.size(), 1u);
        } else {
            EXPECT_FALSE(windows().IsWindowOpened(W::TRANSPLAYER));
        }
        // The next case builds its station on the same spot. Two frames let the destroyed objects
        // and the window go, and clearing the host restarts the vibration count that the full
        // stand expects to be 1.
        engine::Object::Destroy(station);
        engine::Object::Destroy(body);
        windows().CloseUI(W::TRANSPLAYER);
        h.Frame(2);
        h.host().Clear();
    }
}

TEST_F(Travel, AStationWithoutTargetGivesControlBackAndSaysSo) {
    auto* station = Trigger("Lonely", {0, 0, 0});
    station->AddComponent<TransStationModel>();
    auto* body = Character({0, 0.5f, 0});
    PlayerSystem::Instance().canControl = true;
    // Longer than the 1.5 s stand and 0.5 s wait together, so the transfer has reached the point
    // where it needs its target.
    h.Seconds(2.2);
    EXPECT_EQ(body->transform()->position(), glm::vec3(0, 0.5f, 0));
    EXPECT_TRUE(PlayerSystem::Instance().canControl);
    EXPECT_TRUE(h.log().Contains("no target trans:Lonely"));
}

TEST_F(Travel, TheDoorIsPlacedByTheFurthestAreaWithARowAndMovesOnUnlock) {
    // Areas 1, 4 and 6 have rows and 2, 3 and 5 have none; the position's parts are split by bars.
    FeedTable<CSVNextLevelDoorConfig>("nID,nAreaID,nextPosition", "1,1,5|0|5\n2,4,12.5|0|-30\n3,6,-6|0|68\n");
    BuildingSystem::Instance().Init();
    auto make = [] {
        auto* door = engine::GameObject::Create("Door");
        door->transform()->SetPosition({1, 0, 2});
        return door->AddComponent<NextLevel>();
    };
    // Only the first area: its row is never looked at.
    auto* door = make();
    EXPECT_EQ(door->transform()->position(), glm::vec3(1, 0, 2));
    BuildingSystem::Instance().onBuildingUnlock.Invoke(2); // no row
    EXPECT_EQ(door->transform()->position(), glm::vec3(1, 0, 2));
    Unlock({2, 3, 4}); // building 4 has a row: the door moves at once
    EXPECT_EQ(door->transform()->position(), glm::vec3(12.5f, 0, -30));
    // A door made later starts from the furthest unlocked area with a row.
    Unlock({5});
    // Area 5 is unlocked but has no row, so the new door falls back to the row of area 4.
    EXPECT_EQ(make()->transform()->position(), glm::vec3(12.5f, 0, -30));
    Unlock({6});
    // The old door hears the unlock event and the new one looks the area up when it is made; both
    // must end at the same place.
    EXPECT_EQ(door->transform()->position(), glm::vec3(-6, 0, 68));
    EXPECT_EQ(make()->transform()->position(), glm::vec3(-6, 0, 68));
}

TEST_F(Travel, LeavingSendsOneQuitEventWithTheAreasInTableOrder) {
    FeedTable<CSVAbilityLevel>(kAbilityColumns, kAbilityRows);
    LoadAndWait(S::HOME);
    BuildingSystem::Instance().Init();
    Unlock({2, 3, 4});
    PlayerSystem::Instance().OnChangeMoney(1234);
    // Drops what loading, unlocking and the money change reported, so only the exit's own events
    // are counted.
    h.host().Clear();
    auto* door = Trigger("Door", {0, 0, 10});
    door->AddComponent<NextLevel>();
    auto* body = Character({0, 0.5f, 0});
    // One frame with the character ten units away, so that the move below is a real entry into the
    // trigger.
    h.Frame();
    body->transform()->SetPosition(door->transform()->position() + glm::vec3(0, 0.5f, 0));
    h.Frame(2);
    EXPECT_EQ(scenes.curSceneIndex(), S::BATTLE);
    // The go button pressed during the same load is the same exit.
    NextLevel::LeaveHome();
    // Comparing the whole list also proves that the second exit added no line. The amount is the
    // 1234 given above.
    ASSERT_EQ(Quits(), (std::vector<std::string>{
                           "ud_tycoon_quit|ty_section,0 1;ty_currency_amount,1234;ty_capacity_level,1;ty_capacity_value,300;"
                           "ty_efficiency_level,1;ty_efficiency_value,1.50;ty_speed_level,1;ty_speed_value,1.20"}));
}

TEST_F(Travel, TheGoButtonLeavesTheHomeForTheRunner) {
    LoadAndWait(S::HOME);
    auto* home = dynamic_cast<UIHome*>(Open(W::Home));
    h.Frame();
    h.host().Clear();
    Tap(home->btnGoto);
    EXPECT_EQ(scenes.curSceneIndex(), S::BATTLE);
    EXPECT_EQ(Quits().size(), 1u);
    // The scene index changes at the tap, but the home window is only expected to be gone after
    // the hand-over.
    WaitHandOver();
    EXPECT_FALSE(windows().IsWindowOpened(W::Home));
}

TEST_F(Travel, TheHomeWindowShowsTheAreasAndTheBalanceAgainstTheLimit) {
    BuildingSystem::Instance().Init();
    auto text = [](const std::string& key) { return CSVLanguageCommon::Instance().GetValueByKey(key).value_or("?"); };
    const std::string areas = text("UI_Home_BuildData_0");
    struct Case {
        std::vector<int> unlock;
        std::string shown;
    } cases[] = {
        {{}, areas + "1/5\n" + text("UI_Home_BuildData_1") + "1/3"}, // a fresh home
        {{2, 3}, areas + "1/5"},                                      // the last area complete: one line
        {{4, 5, 6, 7}, areas + "3/5\n" + text("UI_Home_BuildData_3") + "2/3"},
    };
    auto* home = dynamic_cast<UIHome*>(Open(W::Home));
    h.Frame();
    // The unlocks add up from case to case: the third has 2 to 7 open. No frame runs between
    // unlocking and reading, so the window has to refresh on the event itself.
    for (const auto& c : cases) {
        for (int id : c.unlock) Unlock({id});
        EXPECT_EQ(home->textBuildState->text, c.shown);
    }
    const int limit = PlayerData::Instance().GetPlayerAbility(EPLAYERABILITY::STOTRLIMIT).curItem()->nValue;
    // Still 0 after all those unlocks, as Unlock pays into the buildings and not from the balance.
    EXPECT_EQ(home->textCurMoney->text, "0/" + std::to_string(limit));
    PlayerSystem::Instance().OnChangeMoney(100);
    h.Frame();
    EXPECT_EQ(home->textCurMoney->text, "100/" + std::to_string(limit));
    EXPECT_EQ(home->settingText->text, text("setting"));
    EXPECT_TRUE(home->btnGoto->GetComponent<engine::Animation>()->isPlaying());
    Tap(home->settingButton);
    EXPECT_TRUE(windows().IsWindowOpened(W::CONFIG));
}
} // namespace
