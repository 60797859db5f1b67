/*
 * Checks skin progress from table row to saved file: which skins start unlocked, how payments
 * count toward a cost, which skins may be worn and what is written to disk. Boot rebuilds the
 * singletons from small tables, while the JSON files outlive it, so calling it twice in one test
 * plays a restart. SkinSystem holds the progress and PlayerData the worn skin's id; the tests
 * compare both with the saved text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "game/home/SkinSystem.h"
#include "game/save/FileUtils.h"
#include "game/save/PlayerData.h"
#include "game/save/TableFixtures.h"
#include "game/tables/CSVAbilityLevel.h"
#include "game/tables/CSVSkinConfig.h"
#include "support/GameHarness.h"

namespace fs = std::filesystem;

namespace {

const std::string kColumns = "nID,strLoadPath,strName,nType,nCost";
const std::string kRows = "1,Assets/PackResources/Prefab/Player/Skin1.prefab,Basic,0,0\n"
                          "2,Assets/PackResources/Prefab/Player/Skin2.prefab,Gold,1,250\n"
                          "3,Assets/PackResources/Prefab/Player/Skin3.prefab,Star,2,3\n"
                          "4,Assets/PackResources/Prefab/Player/Skin4.prefab,Gift,0,0";

class SkinSystemTest : public ::testing::Test {
protected:
    // The reset comes first so nothing in memory carries over. The tables must then be fed again
    // before the two Init calls, which start from the fresh singletons.
    void Boot() {
        engine::Singletons::ResetAllForTests();
        FeedTable<CSVAbilityLevel>(kAbilityColumns, kAbilityRows);
        FeedTable<CSVSkinConfig>(kColumns, kRows);
        PlayerData::Instance().Init();
        SkinSystem::Instance().Init();
    }
    SkinSystem& skins() { return SkinSystem::Instance(); }
    // Dereferences the lookup directly, so use it only after Boot and with an id from kRows.
    SkinData& Get(int id) { return *skins().GetSkinData(id); }
    std::string SkinFile() {
        auto json = FileUtils::GetJsonFileData("SkinInfo", ".bin");
        return json ? FileUtils::Dump(*json) : "none";
    }
    poptown::test::GameHarness game;
};

TEST_F(SkinSystemTest, NewGameUnlocksTheFreeSkinsAndWearsSkinOne) {
    Boot();
    EXPECT_EQ(skins().skinDataDic.size(), 4u);
    EXPECT_TRUE(Get(1).isUnlock());
    EXPECT_TRUE(Get(4).isUnlock());
    EXPECT_FALSE(Get(2).isUnlock());
    EXPECT_FALSE(Get(3).isUnlock());
    EXPECT_EQ(Get(2).type, SkinData::ESKINUNLOCKTYPE::MONEY);
    EXPECT_EQ(Get(3).type, SkinData::ESKINUNLOCKTYPE::AD);
    EXPECT_EQ(PlayerData::Instance().curSkinID, 1);
    EXPECT_EQ(SkinFile(), R"({"1":{"IsUnlock":false,"CurCount":0}})"); // the first skin's default entry
}

TEST_F(SkinSystemTest, CountStopsAtTheCostAndUnlocksOnce) {
    Boot();
    SkinData& gold = Get(2);
    int changes = 0, unlocks = 0;
    gold.onCurCountChange.Add([&] { ++changes; });
    gold.onUnlock.Add([&] { ++unlocks; });
    gold.CountChange(0);
    // Against a cost of 250 the steps give 100, 200, then 250: the last payment is cut to the 50
    // still owed.
    for (int i = 0; i < 3; ++i) gold.CountChange(100);
    EXPECT_EQ(gold.CurCount(), 250);
    EXPECT_TRUE(gold.isUnlock());
    gold.CountChange(100);
    EXPECT_EQ(gold.CurCount(), 250);
    EXPECT_EQ(changes, 4); // a change by 0 is announced too; none once unlocked
    EXPECT_EQ(unlocks, 1);
}

TEST_F(SkinSystemTest, OnlyAnUnlockedSkinCanBeWorn) {
    Boot();
    int changes = 0;
    skins().onSkinChange.Add([&] { ++changes; });
    // Skin 3 has a row but is still locked, and 99 has no row; neither may touch the worn id or
    // call the listeners.
    skins().OnChangeSkin(3);
    skins().OnChangeSkin(99);
    EXPECT_EQ(PlayerData::Instance().curSkinID, 1);
    EXPECT_EQ(changes, 0);
    skins().OnChangeSkin(4);
    EXPECT_EQ(PlayerData::Instance().curSkinID, 4);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(FileUtils::GetJsonFileData("PlayerInfo", ".bin")->value("CurSkinID", 0), 4);
    EXPECT_TRUE(game.log().Contains(engine::LogLevel::Error, "no skin config id:99"));
}

TEST_F(SkinSystemTest, SavedProgressComesBackAfterARestart) {
    Boot();
    Get(3).CountChange(1);
    skins().SaveSkinData(3);
    Get(2).CountChange(300);
    skins().SaveSkinData(2);
    // Entries stand in the order they were first saved, 3 before 2, and the 300 paid for skin 2 is
    // stored as its cost, 250.
    EXPECT_EQ(SkinFile(), R"({"1":{"IsUnlock":false,"CurCount":0},"3":{"IsUnlock":false,"CurCount":1},)"
                          R"("2":{"IsUnlock":true,"CurCount":250}})");
    Boot();
    EXPECT_EQ(Get(3).CurCount(), 1);
    EXPECT_FALSE(Get(3).isUnlock());
    EXPECT_TRUE(Get(2).isUnlock());
    EXPECT_EQ(Get(2).CurCount(), 250);
}

TEST_F(SkinSystemTest, DamagedSkinFileStartsFromDefaults) {
    // CurCount is a string here, not a number. That one wrong type discards the whole file, so the
    // IsUnlock flag beside it does not count either.
    FileUtils::WriteJsonFile(R"({"2":{"IsUnlock":true,"CurCount":"250"}})", "SkinInfo", ".bin");
    Boot();
    EXPECT_FALSE(Get(2).isUnlock());
    EXPECT_EQ(SkinFile(), R"({"1":{"IsUnlock":false,"CurCount":0}})");
    EXPECT_TRUE(fs::exists(FileUtils::filePathRoot() /
                           ("SkinInfo.bin.damaged-" + std::to_string(game.wallClock().UtcSeconds()))));
}

} // namespace
