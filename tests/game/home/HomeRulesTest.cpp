// The rules of the home's coins, producers and pads, one object at a time, on small tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/EngineRegistration.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/ComponentRegistry.h"
#include "game/assets/ResourceMgr.h"
#include "game/boot/RegisterGameComponents.h"
#include "game/home/BuildingModel.h"
#include "game/home/BuildingSystem.h"
#include "game/home/MakeMoneyBuild.h"
#include "game/home/PopcornMachine.h"
#include "game/home/RandomCoinAreaMgr.h"
#include "game/home/RandomCoinAreaModel.h"
#include "game/home/SkinSystem.h"
#include "game/home/UnlockBuildingArea.h"
#include "game/home/UnlockSkinAreaModel.h"
#include "game/home/UpgradeAreaModel.h"
#include "game/player/CoinPool.h"
#include "game/player/MoneyModel.h"
#include "game/player/PlayerSystem.h"
#include "game/player/ScoreSystem.h"
#include "game/player/TroopMatrix.h"
#include "game/save/FileUtils.h"
#include "game/save/PlayerData.h"
#include "game/save/TableFixtures.h"
#include "game/services/AudioMgr.h"
#include "game/services/MonoFuncMgr.h"
#include "game/tables/CSVAbilityLevel.h"
#include "game/tables/CSVBuildingUnlock.h"
#include "game/tables/CSVSkinConfig.h"
#include "game/tables/CsvManager.h"
#include "game/tables/DeviceLanguage.h"
#include "support/GameHarness.h"

namespace {
using engine::GameObject;

// Rows fed to CSVBuildingUnlock follow this column order, and an empty cell still needs its comma.
// In "2,B,250,0,1,0,0,600,5,-1,,0" the price is 250, the advert count 0, listID 1, the store limit
// 600 and nAreaBuildId is empty.
const std::string kBuildingColumns = "nID,strName,nTargetMoney,nADCount,listID,nAreaID,nUnlockLevelID,nStoreMoneyLimit,"
                                     "nUpSpeed,nlevelLimitNum,nAreaBuildId,nRandomMoneyNum";

// Runs the home's components without loading a scene: tests feed small tables, call Start, place
// templates and call the trigger methods directly with `body`. The systems are singletons and
// outlive a round, so tests that loop over cases reset what the previous round left in them.
class HomeRules : public ::testing::Test {
protected:
    poptown::test::GameHarness game;
    GameObject* player = nullptr;
    engine::Collider* body = nullptr;

    // The order matters: component types are registered before objects are given components, and
    // the tables are preloaded before the small ability table replaces one of them. The tagged
    // character with its collider stands in for the walking player.
    HomeRules() {
        engine::Application::SetContentRoots({});
        engine::RegisterEngineComponents();
        RegisterGameComponents();
        DeviceLanguage::Force(SystemLanguage::English);
        CsvManager::PreloadAssets();
        FeedTable<CSVAbilityLevel>(kAbilityColumns, kAbilityRows); // carry limit 300, coin speed x1.5
        GameObject::Create("Timers")->AddComponent<MonoFuncMgr>();
        GameObject::Create("Audio")->AddComponent<AudioMgr>();
        player = GameObject::Create("Character");
        player->SetTag("Player");
        body = player->AddComponent<engine::SphereCollider>();
        GameObject* model = GameObject::Create("Model", player->transform());
        PlayerSystem::Instance().charPrefab = engine::Ref<GameObject>(model);
        PlayerSystem::Instance().effectRoot = engine::Ref<GameObject>(model);
        game.Frame();
    }
    // The forced language is static state that would outlast this fixture, so it is lifted here.
    // The texts compared in these tests are the English ones.
    ~HomeRules() override { DeviceLanguage::Force(std::nullopt); }

    // Sets the balance after PlayerData's Init, so the test's amount is the one that stands. It
    // also puts the step back to 100, one coin per transfer, so a test that wants another step
    // must call Step after Start.
    void Start(int money = 0) {
        PlayerData::Instance().Init();
        PlayerData::Instance().curMoney = money;
        BuildingSystem::Instance().Init();
        SkinSystem::Instance().Init();
        Step(100);
    }
    // Money moved per transfer step: the speeds times the coin-speed factor (x1.5) over a 1/60 s frame.
    static void Step(int perStep) {
        // Undoes the factor and the frame length: for 100 per step the rate is 100 * 60 / 1.5 =
        // 4000, and 4000 * 1.5 / 60 gives 100 again. This holds while the ability table keeps coin
        // speed at 150, that is x1.5.
        const float rate = static_cast<float>(perStep) * 60.0f / 1.5f;
        PlayerData::Instance().SetDefaultValue(1, rate, rate);
    }
    static int Money() { return PlayerData::Instance().curMoney; }

    // A template placed with its component fields overridden, as the scene does.
    static GameObject* Place(const std::string& prefab, const nlohmann::json& overrides = nlohmann::json::object()) {
        // `overrides` is keyed by component name, then by field, as in {"UnlockPad",
        // {"UnlockBuildingArea": {"buildID": 3}}}. The values are in place when Build returns, so
        // a test can read a pad's text at once.
        nlohmann::json j{{"prefab", "Assets/PackResources/Prefab/Home/" + prefab + ".prefab"},
                         {"overrides", overrides}};
        return engine::PrefabLoader::Build(j, nullptr, "test");
    }
    // The grid size is set before the first coin goes in, because a coin gets its cell when it is
    // added. Changing it afterwards needs ResetMtrix to lay the coins out again.
    static TroopMatrix* Stack(int coins, int cols = 5, int rows = 5) {
        auto* m = GameObject::Create("Stack")->AddComponent<TroopMatrix>();
        m->maxCol = cols;
        m->maxRow = rows;
        for (int i = 0; i < coins; ++i)
            m->AddItem(ResourceMgr::Instance().SyncInstantiatePrefab(PlayerSystem::moneyPath, nullptr), true);
        return m;
    }
    // Sounds started since the fixture began (the audio backend outlives a test).
    int Played(const std::string& file) const {
        // Without the silent backend there is nothing to count, and -1 makes a comparison with an
        // expected count fail instead of passing as zero. Clips match by substring, so the folder
        // and extension don't matter.
        auto* null = dynamic_cast<engine::NullAudio*>(&engine::Audio::Backend());
        if (!null) return -1;
        const auto h = null->ClipsSince(soundsBefore_);
        return static_cast<int>(
            std::count_if(h.begin(), h.end(), [&](const std::string& c) { return c.find(file) != std::string::npos; }));
    }
    // Taken by a member initializer, which runs before the constructor's body, so sounds started
    // during the set-up there count as the test's own.
    size_t soundsBefore_ = [] {
        auto* null = dynamic_cast<engine::NullAudio*>(&engine::Audio::Backend());
        return null ? null->startedCount() : 0;
    }();
    // Looks for the effect's path in the player's list, which stays filled until ClearEffects. A
    // later round would otherwise still see the sign of an earlier one.
    static bool MaxShown() {
        auto& l = PlayerSystem::Instance().effetPathList;
        return std::find(l.begin(), l.end(), PlayerSystem::maxEffectPath) != l.end();
    }
};
} // namespace

TEST_F(HomeRules, CoinStackCells) {
    // Cells fill along a row, then row by row, then layer by layer. On the 5 x 5 grid, coin index
    // i has column i % 5, row i / 5 % 5 and layer i / 25, and lies at (column * 0.5, layer * 0.2,
    // -row * 0.7).
    TroopMatrix* m = Stack(0);
    m->offset = {0.5f, 0.2f, 0.7f};
    EXPECT_EQ(m->RemoveItem(), nullptr) << "an empty stack gives nothing";
    EXPECT_EQ(m->pos, glm::ivec3(0, 0, 0));
    std::vector<GameObject*> coins;
    // One more than the 5 * 5 coins of a layer, so the last one has to open the second layer.
    for (int i = 0; i < 26; ++i) {
        coins.push_back(GameObject::Create("c"));
        m->AddItem(coins.back(), true);
    }
    struct Case {
        int index;
        glm::vec3 local;
    };
    // Index 4 ends the first row, 5 starts the second at z = -0.7, 24 fills the last cell at (4 *
    // 0.5, 0, -4 * 0.7), and 25 is back at the first cell one layer up.
    for (const Case& c : {Case{0, {0, 0, 0}}, Case{4, {2.0f, 0, 0}}, Case{5, {0, 0, -0.7f}}, Case{24, {2.0f, 0, -2.8f}},
                          Case{25, {0, 0.2f, 0}}}) {
        const glm::vec3 p = coins[c.index]->transform()->localPosition();
        EXPECT_NEAR(glm::distance(p, c.local), 0, 1e-5) << "coin " << c.index + 1;
    }
    EXPECT_EQ(m->pos, glm::ivec3(1, 1, 0)) << "(column, layer, row) after the 26th";
    // `pos` is the next free cell, so a removal steps it back onto the cell just emptied. Removing
    // the 25th coin has to borrow across both row and layer: (0, 1, 0) becomes (4, 0, 4).
    EXPECT_EQ(m->RemoveItem(), coins[25]);
    EXPECT_EQ(m->pos, glm::ivec3(0, 1, 0));
    EXPECT_EQ(m->RemoveItem(), coins[24]);
    EXPECT_EQ(m->pos, glm::ivec3(4, 0, 4));
    m->maxCol = 3;
    m->maxRow = 2;
    // The 24 coins left are laid out anew on the smaller grid. A layer now holds 3 * 2 = 6, so
    // index 6 lands in column 0, row 0 of layer 1.
    m->ResetMtrix();
    EXPECT_NEAR(glm::distance(coins[6]->transform()->localPosition(), glm::vec3(0, 0.2f, 0)), 0, 1e-5)
        << "the 7th of 3 x 2 opens the second layer";
}

// Steps smaller than a coin add up, and a coin moves when the total passes the next hundred. At 30
// a call the total is 90 after three calls and 120 after four; the excess is kept, so the next
// coins come at 210 and 300, on calls 7 and 10.
TEST_F(HomeRules, RunningTotalsTurnSmallStepsIntoWholeCoins) {
    Start(0);
    PlayerData::Instance().GetPlayerAbility(1).OnChangeCurMoney(1000); // carry limit 600
    Step(30);
    TroopMatrix* stack = Stack(10);
    std::vector<int> collectedAt, paidAt;
    for (int call = 1; call <= 10; ++call)
        if (PlayerSystem::Instance().PickUpMoney(1000, *stack, 100) > 0) collectedAt.push_back(call);
    EXPECT_EQ(collectedAt, (std::vector<int>{4, 7, 10})) << "totals 120, 210, 300";
    EXPECT_EQ(Money(), 300);
    // Paying has to start from an empty total here, so what collecting left is cleared. The fourth
    // payment then reaches 120 and hands over the first coin.
    PlayerSystem::Instance().changeMoneyNumOnce = 0;
    GameObject* target = GameObject::Create("Pad");
    for (int call = 1; call <= 10; ++call)
        if (PlayerSystem::Instance().PutDownMoney(target) > 0) paidAt.push_back(call);
    EXPECT_EQ(paidAt, (std::vector<int>{4, 7, 10}));
    EXPECT_EQ(Money(), 0);
    // One sound goes with each coin moved, not with each call: ten calls in either direction give
    // three.
    EXPECT_EQ(Played("sfx_coin_collecting"), 3);
    EXPECT_EQ(Played("sfx_coin_putting"), 3);
}

// Coins are taken whole or not at all. With a limit of 250 a third coin would make 300, so
// collecting stops at 200 and the limit is never met; with 300 the third coin lands on it exactly
// and the sign appears.
TEST_F(HomeRules, TheCarryLimitStopsCollectingAndShowsMaxOnlyWhenReachedExactly) {
    struct Case {
        int limit;
        int endsAt;
        bool max;
    };
    for (const Case& c : {Case{250, 200, false}, Case{300, 300, true}}) {
        SCOPED_TRACE("limit " + std::to_string(c.limit));
        // The second row keeps coin speed at 150, which Step's arithmetic relies on. The ability
        // list is emptied before Start, so its Init doesn't begin with the entries of the previous
        // round.
        FeedTable<CSVAbilityLevel>(kAbilityColumns, "101,1,1," + std::to_string(c.limit) + ",0\n301,3,1,150,0");
        PlayerData::Instance().playerAbilityList.clear();
        PlayerSystem::Instance().ClearEffects();
        Start(0);
        TroopMatrix* stack = Stack(5);
        std::vector<bool> maxAfter;
        // Five coins and five calls of a full coin each: the calls after the limit show that it
        // holds although the stack still has coins to give.
        for (int call = 0; call < 5; ++call) {
            PlayerSystem::Instance().PickUpMoney(500, *stack, 100);
            maxAfter.push_back(MaxShown());
        }
        EXPECT_EQ(Money(), c.endsAt);
        EXPECT_EQ(stack->Count(), 5 - c.endsAt / 100);
        EXPECT_EQ(maxAfter[2], c.max) << "the step of the third coin";
        EXPECT_EQ(maxAfter[1], false);
        PlayerSystem::Instance().changeMoneyNumOnce = 0;
    }
}

// With 99 in hand a payment is refused before the running total is touched. Had the ten refused
// calls counted, the total would stand at 300 and the later payment would no longer take four
// calls from zero.
TEST_F(HomeRules, PayingNeedsAWholeCoin) {
    Start(99);
    Step(30);
    GameObject* target = GameObject::Create("Pad");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(PlayerSystem::Instance().PutDownMoney(target), 0);
    EXPECT_EQ(PlayerSystem::Instance().changeMoneyNumOnce, 0) << "the total does not advance";
    PlayerSystem::Instance().OnChangeMoney(1); // 100
    std::vector<int> moved;
    for (int i = 0; i < 4; ++i) moved.push_back(PlayerSystem::Instance().PutDownMoney(target));
    // From zero the total goes 30, 60, 90, 120, so the fourth call pays the single coin and the
    // balance ends at 0.
    EXPECT_EQ(moved, (std::vector<int>{0, 0, 0, 100}));
    EXPECT_EQ(Money(), 0);
}

// Steps of a denomination or more move what there is: never more coins than the stack shows,
// the carry limit leaves room for, or the balance covers.
TEST_F(HomeRules, BigStepsMoveWhatThereIs) {
    Start(0);
    Step(500);
    TroopMatrix* stack = Stack(2);
    // The step would allow five coins and the carry limit of 300 leaves room for three, but the
    // stack holds two, so 200 moves. Paying is then bounded by the balance of 200 in the same way.
    EXPECT_EQ(PlayerSystem::Instance().PickUpMoney(1000, *stack, 100), 200);
    EXPECT_EQ(stack->Count(), 0);
    PlayerSystem::Instance().changeMoneyNumOnce = 0;
    EXPECT_EQ(PlayerSystem::Instance().PutDownMoney(GameObject::Create("Pad")), 200);
    EXPECT_EQ(Money(), 0);
}

// A coin leaves the frame pass while it rests in a stack; once landed it waits hidden in the pool
// and comes back as the next coin made, at the prefab's place and at rest, not as a copy.
TEST_F(HomeRules, LandedCoinsAreTakenAgainAsNewOnes) {
    Start(0);
    Step(100);
    TroopMatrix* stack = Stack(1);
    GameObject* coin = stack->goList[0].get();
    auto* flight = coin->GetComponent<MoneyModel>();
    game.Frame();
    EXPECT_FALSE(flight->enabled()) << "at rest in the stack";
    // The pool is shared by all tests and may already hold coins, so the check below compares with
    // this count rather than with a fixed number.
    const size_t waiting = CoinPool::Instance().Waiting();
    ASSERT_EQ(PlayerSystem::Instance().PickUpMoney(100, *stack, 100), 100);
    EXPECT_TRUE(flight->enabled()) << "sent off";
    // The coin hides itself on landing, which ends the loop early. The 300 frames only keep a coin
    // that never lands from hanging the test.
    for (int i = 0; i < 300 && coin->activeSelf(); ++i) game.Frame();
    EXPECT_FALSE(coin->activeSelf()) << "landed on the character";
    EXPECT_EQ(CoinPool::Instance().Waiting(), waiting + 1);

    // The new parent is scaled so that the scale check means something: a coin that kept its world
    // size would show a local scale of 0.5 instead of the prefab's 1.
    stack->transform()->SetLocalScale({2, 2, 2});
    ASSERT_EQ(CoinPool::Instance().Take(stack->transform()), coin) << "the landed coin, not a new build";
    EXPECT_TRUE(coin->activeSelf());
    EXPECT_EQ(coin->transform()->parent(), stack->transform());
    EXPECT_EQ(coin->transform()->localPosition(), glm::vec3(0));
    EXPECT_EQ(coin->transform()->localScale(), glm::vec3(1));
    EXPECT_FALSE(flight->canMove);
    EXPECT_EQ(flight->t, 0);
    EXPECT_FALSE(flight->target);

    // Destroys a coin while it waits in the pool. Take must then skip the dead entry and still
    // return a usable coin.
    CoinPool::Instance().Give(coin);
    engine::Object::Destroy(coin);
    game.Frame();
    GameObject* fresh = CoinPool::Instance().Take(nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->GetComponent<MoneyModel>(), nullptr) << "a coin that went is passed over for a new one";
    EXPECT_TRUE(fresh->activeSelf());
}

// The expected ticks amount to one for each hundred begun plus a closing one: 1234 takes 12 for
// the coins, one for the remaining 34 and one to finish, 14 in all. 50 gives no coin but takes two
// ticks, and 0 takes one.
TEST_F(HomeRules, PopcornConversionTicks) {
    struct Case {
        int score;
        int coins;
        int ticks;
    };
    for (const Case& c : {Case{1234, 12, 14}, Case{0, 0, 1}, Case{50, 0, 2}}) {
        SCOPED_TRACE("score " + std::to_string(c.score));
        Start(0);
        ScoreSystem& score = ScoreSystem::Instance();
        // The score lives in a singleton, so the difference is added to bring it to the case's
        // value whatever it was before.
        score.DoPlus(c.score - score.curScore());
        GameObject* go = Place("PopcornMachine");
        auto* machine = go->GetComponent<PopcornMachine>();
        game.Frame(); // the wall goes up at the first update
        EXPECT_TRUE(machine->wall->activeSelf());
        const double start = engine::Time::timeAsDouble();
        machine->StartChangeMoney();
        double end = start;
        while (machine->converting() && engine::Time::timeAsDouble() - start < 5) {
            game.Frame();
            end = engine::Time::timeAsDouble();
        }
        // The first tick falls at the start and the others 0.1 s apart, so 14 ticks span 1.3 s:
        // 1.3 / 0.1 + 1. Rounding absorbs the frame or so by which the end is seen late.
        EXPECT_EQ(static_cast<int>(std::lround((end - start) / 0.1)) + 1, c.ticks);
        EXPECT_EQ(machine->troopMatrix->Count(), c.coins);
        EXPECT_EQ(machine->moneyNumInMachine, c.coins * 100);
        EXPECT_EQ(score.curScore(), 0);
        EXPECT_FALSE(machine->wall->activeSelf());
        engine::Object::Destroy(go);
        game.Frame();
    }
}

// Takes the spots through their life: no markers while no area is open, then up to three at a
// time, then collecting. The intervals run on the wall clock, so the test advances that by hand
// and gives the manager a frame to notice.
TEST_F(HomeRules, RandomCoinSpots) {
    // No unlocked area: the timer keeps restarting and no marker shows.
    FeedTable<CSVBuildingUnlock>(kBuildingColumns, "1,A,500,0,,0,0,600,5,2500,1,200");
    Start(0);
    GameObject* mgrObject = GameObject::Create("RandomCoins");
    std::vector<RandomCoinAreaModel*> spots;
    for (int i = 0; i < 5; ++i) {
        GameObject* s = Place("RandomCoinSpot");
        s->transform()->SetParent(mgrObject->transform(), false);
        s->transform()->SetPosition({static_cast<float>(i), 0, 2});
        spots.push_back(s->GetComponent<RandomCoinAreaModel>());
    }
    // Added after the spots are its children, because it has its full list of them as soon as
    // AddComponent returns.
    auto* mgr = mgrObject->AddComponent<RandomCoinAreaMgr>();
    mgr->interval = mgr->firstCoinInterval = mgr->makeCoinInterval = mgr->afterPickUpInterval = 1;
    mgr->radius = 10;
    ASSERT_EQ(mgr->totalCoinAreaModels.size(), 5u);
    auto markers = [&] {
        return std::count_if(spots.begin(), spots.end(), [](auto* s) { return s->coin->activeSelf(); });
    };
    for (int i = 0; i < 10; ++i) {
        game.wallClock().Advance(5);
        game.Frame();
    }
    EXPECT_EQ(markers(), 0);
    // A timer that had merely been left running would still hold an old start time; equality with
    // the present shows it restarted on the last frame.
    EXPECT_EQ(mgr->startTime, RandomCoinAreaMgr::Now());

    // Area open: a marker per interval, never a fourth while three are out.
    BuildingData* first = BuildingSystem::Instance().GetBuildingData(1);
    // Pays the whole price of 500 from the table; CheckBuildingUnlock then opens the building and
    // with it the area.
    first->ChangeUnlockMoney(500);
    BuildingSystem::Instance().CheckBuildingUnlock(1);
    // Ten rounds of 2 s each outlast the 1 s interval and there are five spots, so the limit of
    // three is what stops further markers.
    for (int i = 0; i < 10; ++i) {
        game.wallClock().Advance(2);
        game.Frame();
    }
    EXPECT_EQ(markers(), 3);
    EXPECT_EQ(mgr->coinNum, 3);
    EXPECT_EQ(mgr->moneyAmount, 200);

    // A spot worth 250 shows two coins and pays 200; collected, it hides and frees a place.
    RandomCoinAreaModel* spot =
        *std::find_if(spots.begin(), spots.end(), [](auto* s) { return s->coin->activeSelf(); });
    spot->MakeCoin(250);
    spot->OnTriggerEnter(*body);
    EXPECT_FALSE(spot->coin->activeSelf());
    EXPECT_EQ(spot->troopMatrix->Count(), 2);
    // At 100 a step the two coins are gone after two calls. The others check that the 50 which
    // makes no whole coin is never paid.
    for (int i = 0; i < 4; ++i) spot->OnTriggerStay(*body);
    EXPECT_EQ(Money(), 200);
    EXPECT_FALSE(spot->money->activeSelf());
    EXPECT_FALSE(spot->canPickMoney);
    EXPECT_EQ(mgr->coinNum, 2);
    // Worth less than a coin: no coin, used up in the next step without paying.
    spot->OnTriggerExit(*body);
    spot->MakeCoin(50);
    spot->OnTriggerEnter(*body);
    EXPECT_EQ(spot->troopMatrix->Count(), 0);
    spot->OnTriggerStay(*body);
    EXPECT_FALSE(spot->canPickMoney);
    EXPECT_EQ(Money(), 200);
}

// The coins shown are the stored money divided by 100, rounded down. Collecting takes from the
// building's own data, so 450 becomes 350 in store and 100 in hand, and the stack follows within a
// few frames.
TEST_F(HomeRules, AProducerShowsItsStoreInWholeCoins) {
    Start(0);
    PlayerData::Instance().GetPlayerAbility(1).OnChangeCurMoney(1000); // carry limit 600
    BuildingData* stand = BuildingSystem::Instance().GetBuildingData(1);
    stand->ChangeCurStoredMoney(450);
    GameObject* go = Place("Building_1");
    auto* producer = engine::Ref<GameObject>(go)->GetComponentInChildren<MakeMoneyBuild>();
    ASSERT_TRUE(producer);
    game.Frame(6);
    EXPECT_EQ(producer->troopMatrix->Count(), 4) << "450 shows four coins";
    producer->OnTriggerStay(*body);
    EXPECT_EQ(Money(), 100);
    EXPECT_EQ(stand->CurStoredMoney(), 350);
    game.Frame(3);
    EXPECT_EQ(producer->troopMatrix->Count(), 3);
}

// The notice depends on what still blocks the building. Pad 3 waits for building 2 through listID,
// pad 4 for a won level through nUnlockLevelID, pad 5 counts adverts, pad 2 shows its price, and
// pad 1 costs nothing.
TEST_F(HomeRules, UnlockPadNotices) {
    FeedTable<CSVBuildingUnlock>(kBuildingColumns, "1,A,0,0,,0,0,600,5,2500,1,200\n"
                                                   "2,B,250,0,1,0,0,600,5,-1,,0\n"
                                                   "3,C,800,0,2,1,0,600,5,-1,,0\n"
                                                   "4,D,800,0,1,1,2,600,5,-1,,0\n"
                                                   "5,E,0,2,1,1,0,600,5,-1,,0");
    Start(1000);
    auto pad = [](int id) {
        return Place("UnlockPad", {{"UnlockBuildingArea", {{"buildID", id}}}})->GetComponent<UnlockBuildingArea>();
    };
    struct Case {
        int id;
        std::string notice;
    };
    for (const Case& c : {Case{1, "Unlock"}, Case{2, "$ 0/250"}, Case{3, "Unlock the shop\nbefore this one"},
                          Case{4, "Win level 2\nto unlock"}, Case{5, "AD 0/2"}})
        EXPECT_EQ(pad(c.id)->notice->text, c.notice) << "building " << c.id;
    // A pad whose building waits for another takes no money.
    UnlockBuildingArea* waiting = pad(3);
    for (int i = 0; i < 5; ++i) waiting->OnTriggerStay(*body);
    EXPECT_EQ(Money(), 1000);
    // A price of 250 takes three coins and opens with the third; the paid total ends at 300.
    UnlockBuildingArea* second = pad(2);
    // Holds the state after each call: 100 and 200 are short of 250, 300 opens it. The fourth call
    // shows that an open building takes no more, which leaves 1000 - 300 = 700.
    std::vector<bool> open;
    for (int i = 0; i < 4; ++i) {
        second->OnTriggerStay(*body);
        open.push_back(second->targetBuild->isUnlock());
    }
    EXPECT_EQ(open, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(second->targetBuild->curMoneyForUnlock, 300);
    EXPECT_EQ(Money(), 700);
    const auto& v = game.host().vibrations;
    EXPECT_EQ(std::count(v.begin(), v.end(), 700), 0) << "the unlock's buzz falls in the coin's cool-down";
    EXPECT_EQ(waiting->notice->text, "$ 0/800") << "every pad checks again when a building opens";
    // Leaving writes the paid total.
    second->OnTriggerExit(*body);
    // The fallback of -1 makes a save without the field fail the comparison rather than pass
    // unnoticed.
    EXPECT_EQ(FileUtils::GetJsonFileData("BuildingData_2", ".bin").value().value("MoneyForUnlock", -1), 300);
}

// The ability values in the line follow from what was paid: 100 covers the one upgrade of ability
// 1, giving level 2 and 3000, and 20 covers two upgrades of 10 for ability 2, giving level 3 and
// 1.20. Productivity is the row's nUpSpeed, the amount consumed its price.
TEST_F(HomeRules, TheUnlockEventLine) {
    FeedTable<CSVBuildingUnlock>(kBuildingColumns, "1,A,0,0,,1,0,100,1,100,,0\n6,F,1500,0,,3,0,100,5,200,,0");
    FeedTable<CSVAbilityLevel>(kAbilityColumns, "101,1,1,1000,0\n102,1,2,3000,100\n"
                                                "201,2,1,100,0\n202,2,2,110,10\n203,2,3,120,10\n301,3,1,105,0");
    Start(0);
    PlayerData::Instance().GetPlayerAbility(1).OnChangeCurMoney(100);
    PlayerData::Instance().GetPlayerAbility(2).OnChangeCurMoney(20);
    auto* view = Place("Building_6")->GetComponent<BuildingModel>();
    ASSERT_TRUE(view);
    BuildingData* b = BuildingSystem::Instance().GetBuildingData(6);
    b->ChangeUnlockMoney(1500);
    BuildingSystem::Instance().CheckBuildingUnlock(6);
    EXPECT_EQ(game.host().Analytics().back(),
              "ud_tycoon_building_unlock|ty_section,1 3;ty_building_number,6;ty_building_productivity,5;"
              "ty_unlock_consume,1500;ty_capacity_level,2;ty_capacity_value,3000;ty_efficiency_level,1;"
              "ty_efficiency_value,1.5;ty_speed_level,3;ty_speed_value,1.20");
    EXPECT_TRUE(view->unlockGo->activeSelf());
    EXPECT_EQ(PlayerData::Instance().nMaxBuildID, 6);
}

TEST_F(HomeRules, UpgradePadTexts) {
    struct V {
        int kind, value;
        const char* text;
    };
    // Kinds 2, 3 and 4 hold hundredths and read as factors without trailing zeros, so 120 becomes
    // x1.2 and 200 becomes x2. Kinds 1 and 5 print the plain number.
    for (const V& v : {V{3, 105, "x1.05"}, V{3, 120, "x1.2"}, V{2, 200, "x2"}, V{4, 100, "x1"}, V{1, 1500, "1500"},
                       V{5, 100, "100"}})
        EXPECT_EQ(UpgradeAreaModel::ValueText(v.kind, v.value), v.text);
    Start(0);
    auto* pad = Place("UpgradePad", {{"UpgradeAreaModel", {{"abilityType", 3}}}})->GetComponent<UpgradeAreaModel>();
    EXPECT_EQ(pad->textName->text, "Coin Speed");
    // The first upgrade costs 100, so 399 buys it and leaves 299 towards the next one at 300.
    pad->OnCostValueChange(399);
    EXPECT_EQ(pad->model->level(), 2);
    EXPECT_EQ(pad->textCost->text, "$ 299/300");
    EXPECT_EQ(pad->textCurValue->text, "x1.75");
    EXPECT_EQ(pad->textNextValue->text, "x2");
    // With the 299 left over this makes 900, which pays for two upgrades in one call, 300 and then
    // 600. That reaches level 4, the last, and the event reports the 600 of the final upgrade
    // rather than the sum.
    pad->OnCostValueChange(601);
    EXPECT_EQ(pad->textNextValue->text, "Max");
    EXPECT_FALSE(pad->textCost->gameObject()->activeSelf());
    EXPECT_EQ(game.host().Analytics().back(),
              "ud_tycoon_character_upgrade|ty_unlock_consume,600;ty_capacity_level,1;ty_capacity_value,300;"
              "ty_efficiency_level,4;ty_efficiency_value,2.50;ty_speed_level,1;ty_speed_value,1.20");
    // At the maximum the pad takes nothing.
    PlayerSystem::Instance().OnChangeMoney(300);
    pad->OnTriggerEnter(*body);
    for (int i = 0; i < 5; ++i) pad->OnTriggerStay(*body);
    EXPECT_EQ(Money(), 300);
}

// nType decides how a skin is had: 0 is free, 1 costs nCost in money, 2 costs nCost adverts. Just
// one skin is worn at a time, so putting one on has to change the text on the other pads too.
TEST_F(HomeRules, SkinPads) {
    FeedTable<CSVSkinConfig>("nID,strLoadPath,strName,nType,nCost",
                             "1,Assets/PackResources/Prefab/Player/Skin/Skin_1.prefab,A,0,0\n"
                             "2,Assets/PackResources/Prefab/Player/Skin/Skin_2.prefab,B,1,250\n"
                             "3,Assets/PackResources/Prefab/Player/Skin/Skin_3.prefab,C,2,3\n"
                             "4,Assets/PackResources/Prefab/Player/Skin/Skin_4.prefab,D,0,0");
    Start(1000);
    auto pad = [](int id) {
        return Place("SkinPad", {{"UnlockSkinAreaModel", {{"skinID", id}}}})->GetComponent<UnlockSkinAreaModel>();
    };
    UnlockSkinAreaModel *worn = pad(1), *money = pad(2), *advert = pad(3), *free = pad(4);
    game.Frame();
    EXPECT_EQ(worn->textDesc->text, "Wearing");
    EXPECT_EQ(free->textDesc->text, "Stand here to wear");
    EXPECT_EQ(money->textCost->text, "$ 0/250");
    EXPECT_EQ(advert->textCost->text, "0/3 ");
    EXPECT_TRUE(advert->goAD->activeSelf());
    EXPECT_FALSE(money->goAD->activeSelf());

    // A money skin of 250: three coins, worn at the third, the rest of the coin spent.
    money->OnTriggerEnter(*body);
    // This pad takes money in its own frame update while the character stands on it, so one enter
    // call and three frames are enough. The count stops at the price of 250 although 300 was
    // spent, unlike the building pad's 300.
    for (int i = 0; i < 3; ++i) game.Frame();
    EXPECT_EQ(money->data->CurCount(), 250);
    EXPECT_TRUE(money->data->isUnlock());
    EXPECT_EQ(PlayerData::Instance().curSkinID, 2);
    EXPECT_EQ(Money(), 700);
    EXPECT_EQ(Played("sfx_skin"), 1);
    EXPECT_EQ(money->textDesc->text, "Wearing");
    EXPECT_EQ(worn->textDesc->text, "Stand here to wear") << "every area redraws";
    money->OnTriggerExit(*body);

    // An advert skin of 3: one count per visit of waitTime / progressSpeed seconds.
    for (int visit = 1; visit <= 3; ++visit) {
        advert->OnTriggerEnter(*body);
        // Long enough for one bar to fill. The next count needs the character to step off and on
        // again, so three visits make up the cost of 3 and the last one also puts the skin on.
        game.Seconds(2.2);
        EXPECT_EQ(advert->data->CurCount(), visit) << "one per visit, however long it stays";
        if (visit == 1) {
            EXPECT_EQ(advert->textCost->text, "1/3 ");
        }
        advert->OnTriggerExit(*body);
    }
    EXPECT_TRUE(advert->data->isUnlock());
    EXPECT_EQ(PlayerData::Instance().curSkinID, 3);

    // Standing on an unlocked skin for 2 s wears it; leaving after 1.5 s starts the bar again.
    free->OnTriggerEnter(*body);
    game.Seconds(1.5);
    free->OnTriggerExit(*body);
    EXPECT_EQ(free->curTime, 0);
    EXPECT_EQ(PlayerData::Instance().curSkinID, 3);
    free->OnTriggerEnter(*body);
    // Just over the full 2 s, since the 1.5 s of the broken-off visit were dropped when the
    // character left.
    game.Seconds(2.05);
    EXPECT_EQ(PlayerData::Instance().curSkinID, 4);
}
