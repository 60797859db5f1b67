/*
 * Plays the home scene's money loop as a player would: popcorn becomes coins at the machine, coins
 * are paid into pads, and buildings store income to be collected. The fixture prepares state in
 * the EnterHome callback, walks the character onto a pad or producer, and waits with a time limit
 * for the result. Results are checked in the balance, the sign texts, the saved files, the sounds
 * played and the analytics lines. Prices and stores move in coins of 100, which ties amounts to
 * the numbers of coins and sounds.
 */
#include "HomeFixture.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudio.h"
#include "game/home/BuildingModel.h"
#include "game/home/MakeMoneyBuild.h"
#include "game/home/PopcornMachine.h"
#include "game/home/UnlockBuildingArea.h"
#include "game/home/UpgradeAreaModel.h"
#include "game/save/FileUtils.h"

namespace {
size_t SoundsSoFar() {
    auto* null = dynamic_cast<engine::NullAudio*>(&engine::Audio::Backend());
    return null ? null->startedCount() : 0;
}
// The audio backend outlives a test: sounds are counted from the test's start.
size_t g_soundsBefore = 0;
int Played(const std::string& file) {
    auto* null = dynamic_cast<engine::NullAudio*>(&engine::Audio::Backend());
    // -1 matches no expected count, so a test on another backend fails instead of passing with 0
    // sounds.
    if (!null) return -1;
    const auto h = null->ClipsSince(g_soundsBefore);
    // Matches part of the clip's name, so callers can leave out folder and extension.
    return static_cast<int>(
        std::count_if(h.begin(), h.end(), [&](const std::string& c) { return c.find(file) != std::string::npos; }));
}
bool EffectShown(const std::string& file) {
    for (auto& p : PlayerSystem::Instance().effetPathList)
        if (p.find(file) != std::string::npos) return true;
    return false;
}
int Money() { return PlayerData::Instance().curMoney; }

class HomeEconomy : public HomeScene {
protected:
    // Runs after the HomeScene constructor, so sounds started there are not counted.
    HomeEconomy() { g_soundsBefore = SoundsSoFar(); }
    UnlockBuildingArea* Pad(int building) {
        auto* lot = Find<BuildingModel>("Building_" + std::to_string(building));
        // The search starts at the lot, because the lots share the object name "UnlockPad". A
        // missing lot or pad gives null, which the tests assert on.
        engine::GameObject* pad = lot ? FindObject(lot->transform(), "UnlockPad") : nullptr;
        return pad ? pad->GetComponent<UnlockBuildingArea>() : nullptr;
    }
    BuildingModel* Lot(int building) { return Find<BuildingModel>("Building_" + std::to_string(building)); }
    // Up the path to the pad's height, then across onto it (pads are reached from the path).
    bool StandOn(engine::Component* c) {
        const glm::vec3 p = c->transform()->position();
        // The second walk starts only if the first one arrived, so a false result covers both
        // legs.
        return WalkTo(0, p.z, 0.5f) && WalkTo(p.x, p.z, 0.5f);
    }
    void StepOff(engine::Component* c) {
        const glm::vec3 p = c->transform()->position();
        // ASSERT_TRUE returns from this helper only. The calling test goes on after a failed walk.
        ASSERT_TRUE(WalkTo(0, p.z - 4.5f, 0.6f));
    }
    static void Unlock(int building) {
        BuildingData* b = BuildingSystem::Instance().GetBuildingData(building);
        // Pays the whole price at once. The other conditions still apply, so buildings must be
        // unlocked in the order of their prerequisites, and the id must exist.
        b->ChangeUnlockMoney(b->item->nTargetMoney);
        BuildingSystem::Instance().CheckBuildingUnlock(building);
    }
};
} // namespace

TEST_F(HomeEconomy, TheMachineConvertsTheCarriedPopcornThenPaysItOutToTheCharacter) {
    // Adding the difference makes the score exactly 1234, whatever it was before.
    EnterHome([] { ScoreSystem::Instance().DoPlus(1234 - ScoreSystem::Instance().curScore()); });
    auto* machine = Find<PopcornMachine>("PopcornMachine");
    ASSERT_TRUE(machine);
    EXPECT_TRUE(machine->converting()); // the arrival started it
    const glm::vec3 m = machine->transform()->position();
    ASSERT_TRUE(WalkTo(m.x, m.z, 0.6f)) << "into the pay-out while it converts";
    EXPECT_TRUE(machine->wall->activeSelf());
    EXPECT_EQ(Money(), 0) << "nothing is paid out behind the wall";
    ASSERT_TRUE(WaitFor([&] { return !machine->converting(); }, 3));
    EXPECT_EQ(ScoreSystem::Instance().curScore(), 0) << "the 34 below a coin are dropped";
    EXPECT_FALSE(machine->wall->activeSelf());
    // Standing there, the coins fly over until the carry limit (1000 at level 1).
    ASSERT_TRUE(WaitFor([] { return Money() == 1000; }, 3));
    // More time on the spot shows that the pay-out really stops at the limit and was not just
    // caught passing it.
    game().Seconds(0.5);
    EXPECT_EQ(Money(), 1000);
    // 1234 becomes 1200 in coins; 1000 are carried off and 200 stay, shown as two coins of 100.
    EXPECT_EQ(machine->moneyNumInMachine, 200);
    EXPECT_EQ(machine->troopMatrix->Count(), 2);
    EXPECT_TRUE(EffectShown("MAX.prefab"));
    // 1000 paid out in coins of 100, one sound for each.
    EXPECT_EQ(Played("sfx_coin_collecting"), 10);
    EXPECT_EQ(Played("sfx_convertcorn"), 1);
    EXPECT_EQ(PlayerSystem::Instance().bucketId, 4) << "the fullest coin pile at the carry limit";
    EXPECT_EQ(FileUtils::GetJsonFileData("PlayerInfo", ".bin").value().value("CurMoney", -1), 1000)
        << "the balance is saved";
}

TEST_F(HomeEconomy, PayingIntoAnUnlockPadOpensTheBuilding) {
    EnterHome([] { PlayerSystem::Instance().OnChangeMoney(1000); });
    UnlockBuildingArea* pad = Pad(2);
    BuildingModel* lot = Lot(2);
    ASSERT_TRUE(pad && lot);
    EXPECT_EQ(pad->notice->text, "$ 0/800");
    ASSERT_TRUE(StandOn(pad));
    ASSERT_TRUE(WaitFor([&] { return lot->data->isUnlock(); }, 3));
    // 1000 - 800 = 200: the pad takes the price and no more.
    EXPECT_EQ(Money(), 200);
    EXPECT_EQ(lot->data->curMoneyForUnlock, 800);
    EXPECT_TRUE(lot->unlockGo->activeSelf());
    EXPECT_FALSE(lot->lockGo->activeSelf()) << "the scaffold and its pad are gone";
    EXPECT_TRUE(lot->effect->gameObject()->activeSelf());
    EXPECT_EQ(Played("sfx_area_unlock"), 1);
    // 800 paid in coins of 100.
    EXPECT_EQ(Played("sfx_coin_putting"), 8);
    const auto lines = Analytics("ud_tycoon_building_unlock");
    ASSERT_EQ(lines.size(), 1u);
    // The line is compared whole, so the order of the fields and the number formats are part of
    // the check.
    EXPECT_EQ(lines[0], "ud_tycoon_building_unlock|ty_section,0;ty_building_number,2;ty_building_productivity,6;"
                        "ty_unlock_consume,800;ty_capacity_level,1;ty_capacity_value,1000;ty_efficiency_level,1;"
                        "ty_efficiency_value,1.0;ty_speed_level,1;ty_speed_value,1.0");
    // The next building's pad now asks for money, and the new producer starts earning.
    EXPECT_EQ(Pad(3)->notice->text, "$ 0/1500");
    game().wallClock().Advance(40);
    game().Frame(3);
    // 40 s at 6 a second, the productivity in the analytics line above.
    EXPECT_EQ(lot->data->CurStoredMoney(), 240);
}

TEST_F(HomeEconomy, AGateBuildingPaidOverThreeVisitsRaisesTheRunnersLimit) {
    EnterHome([] {
        // The order matters, as each unlock is refused while its own prerequisite is closed.
        Unlock(2);
        Unlock(3);
        PlayerData::Instance().nMaxLevelID = 3; // level 2 won
        // 1000 is the carry limit at level 1, so a price of 3000 takes three visits.
        PlayerSystem::Instance().OnChangeMoney(1000);
    });
    UnlockBuildingArea* pad = Pad(4);
    ASSERT_TRUE(pad);
    EXPECT_EQ(pad->notice->text, "$ 0/3000");
    // Buildings 2 and 3 are open by now but have not raised this number.
    EXPECT_EQ(PlayerData::Instance().nMaxBuildID, 1);
    for (int visit = 1; visit <= 3; ++visit) {
        ASSERT_TRUE(StandOn(pad));
        ASSERT_TRUE(WaitFor([] { return Money() == 0; }, 3));
        // Stepping off comes before the file is read, so that the check sees the state after the
        // visit has ended.
        StepOff(pad);
        if (visit < 3) {
            // Left halfway: the paid total is in the building's file and the pad goes on from it.
            const auto file = FileUtils::GetJsonFileData("BuildingData_4", ".bin");
            ASSERT_TRUE(file);
            EXPECT_EQ(file->value("MoneyForUnlock", -1), 1000 * visit);
            EXPECT_EQ(pad->notice->text, "$ " + std::to_string(1000 * visit) + "/3000");
            // Refilled only after the first two visits. The third empties the balance and
            // completes the price.
            PlayerSystem::Instance().OnChangeMoney(1000); // collected elsewhere
        }
    }
    BuildingModel* lot = Lot(4);
    EXPECT_TRUE(lot->data->isUnlock());
    EXPECT_EQ(PlayerData::Instance().nMaxBuildID, 4);
    // rfind with position 0 can match only at the start, so this checks the beginning of the
    // latest line and leaves the rest open.
    EXPECT_EQ(
        Analytics("ud_tycoon_building_unlock")
            .back()
            .rfind("ud_tycoon_building_unlock|ty_section,0 1;ty_building_number,4;ty_building_productivity,10;", 0),
        0u);
    // The next runner level aims at the new limit.
    bool battle = false;
    // Once true, the flag stays true even if another scene is handed over later. The wait is
    // needed because LevelSystem belongs to the battle being loaded.
    SceneMgr::Instance->onHandOver.Add([&](ESCENEINDEX s) { battle = battle || s == ESCENEINDEX::BATTLE; });
    SceneMgr::Instance->LoadScene(ESCENEINDEX::BATTLE);
    ASSERT_TRUE(WaitFor([&] { return battle; }, 5));
    ASSERT_TRUE(LevelSystem::Instance);
    EXPECT_EQ(LevelSystem::Instance->levelLimitNum, 5000);
}

TEST_F(HomeEconomy, AnUpgradePadSellsOneLevelPerVisit) {
    EnterHome([] { PlayerSystem::Instance().OnChangeMoney(1000); });
    auto* pad = Find<UpgradeAreaModel>("UpgradePad_3"); // coin speed: 400 for level 2, then 900
    ASSERT_TRUE(pad);
    EXPECT_EQ(pad->textCost->text, "$ 0/400");
    EXPECT_EQ(pad->textCurValue->text, "x1");
    EXPECT_EQ(pad->textNextValue->text, "x1.15");
    ASSERT_TRUE(StandOn(pad));
    ASSERT_TRUE(WaitFor([&] { return pad->model->level() == 2; }, 3));
    game().Seconds(1);
    // 1000 - 400 = 600. The extra second on the pad gives a further payment time to show up.
    EXPECT_EQ(Money(), 600) << "no more payment in the visit that bought a level";
    EXPECT_TRUE(pad->isUpLevel);
    EXPECT_EQ(pad->textCurValue->text, "x1.15");
    EXPECT_EQ(pad->textCost->text, "$ 0/900");
    EXPECT_EQ(Analytics("ud_tycoon_character_upgrade"),
              std::vector<std::string>{"ud_tycoon_character_upgrade|ty_unlock_consume,400;ty_capacity_level,1;"
                                       "ty_capacity_value,1000;ty_efficiency_level,2;ty_efficiency_value,1.15;"
                                       "ty_speed_level,1;ty_speed_value,1.0"});
    // Leaving the pad ends the visit. Without it isUpLevel would go on holding back payment.
    StepOff(pad);
    ASSERT_TRUE(StandOn(pad));
    ASSERT_TRUE(WaitFor([] { return Money() == 0; }, 3));
    // 600 of 900 is not enough for level 3.
    EXPECT_EQ(pad->model->level(), 2);
    EXPECT_EQ(pad->textCost->text, "$ 600/900") << "the next visit pays on toward level 3";
    // The file holds the total paid over all levels, 400 + 600 = 1000, and not the 600 shown on
    // the sign.
    EXPECT_EQ(FileUtils::GetJsonFileData("Ability", ".bin").value().value("3", -1), 1000);
}

TEST_F(HomeEconomy, IncomeStoredWhileTheGameWasClosedShowsAsCoinsAndIsCollected) {
    EnterHome();
    // A lambda, because Restart replaces the scene: the producer has to be looked up again after
    // each EnterHome.
    auto producer = [this] { return FindObject(Lot(1)->transform(), "Producer")->GetComponent<MakeMoneyBuild>(); };
    game().Frame(5);
    EXPECT_EQ(producer()->troopMatrix->Count(), 0) << "the popcorn stand opened a moment ago";
    Restart(100); // 100 s later at 5 a second: 500 of its 600
    EnterHome();
    MakeMoneyBuild* stand = producer();
    game().Frame(6);
    EXPECT_EQ(stand->data->CurStoredMoney(), 500);
    // 500 stored shows as five coins of 100.
    EXPECT_EQ(stand->troopMatrix->Count(), 5);
    ASSERT_TRUE(StandOn(stand));
    ASSERT_TRUE(WaitFor([] { return Money() == 500; }, 3));
    EXPECT_EQ(stand->troopMatrix->Count(), 0);
    EXPECT_EQ(stand->data->CurStoredMoney(), 0);
    StepOff(stand);
    // The emptied store is saved, so the coins cannot be collected again after the restart below.
    EXPECT_EQ(FileUtils::GetJsonFileData("BuildingData_1", ".bin").value().value("CurGainMoney", -1), 0);
    Restart(1000); // the store stops at its limit
    EnterHome();
    game().Frame(8);
    // 1000 s * 5 = 5000, cut off at the limit of 600, which makes six coins.
    EXPECT_EQ(producer()->troopMatrix->Count(), 6);
}

TEST_F(HomeEconomy, AProducerWithNothingToAddStocksEachNewSecondsIncomeAndRestocksAfterACollection) {
    EnterHome();
    MakeMoneyBuild* stand = FindObject(Lot(1)->transform(), "Producer")->GetComponent<MakeMoneyBuild>();
    game().Frame(5);
    ASSERT_EQ(stand->troopMatrix->Count(), 0);
    // 5 a second: each 20 s of the wall clock is one more coin, shown in the frame that reads it.
    for (int coins = 1; coins <= 3; ++coins) {
        // 20 s * 5 = 100, exactly one more coin in each round.
        game().wallClock().Advance(20);
        game().Frame(1);
        EXPECT_EQ(stand->data->CurStoredMoney(), 100 * coins);
        EXPECT_EQ(stand->troopMatrix->Count(), coins);
    }
    game().Frame(30); // the clock stands still: nothing more
    EXPECT_EQ(stand->troopMatrix->Count(), 3);
    ASSERT_TRUE(StandOn(stand));
    ASSERT_TRUE(WaitFor([&] { return stand->troopMatrix->Count() == 0; }, 3));
    EXPECT_EQ(stand->data->CurStoredMoney(), 0);
    StepOff(stand);
    game().wallClock().Advance(20);
    // One coin and not four: the collection reset the count of coins shown along with the store.
    game().Frame(1);
    EXPECT_EQ(stand->troopMatrix->Count(), 1);
    EXPECT_EQ(stand->data->CurStoredMoney(), 100);
}
