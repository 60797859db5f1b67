/*
 * Checks the player record over its life: defaults at a first start, loading, rewriting, recovery
 * from damage, and the abilities and speeds that hang on it. Init loads the record or writes the
 * defaults. SavePlayerFile merges the known values into the file and saves the abilities along
 * with it. An ability model is made on its first request and handed out again after that, so the
 * speeds follow what has been paid into it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "game/save/FileUtils.h"
#include "game/save/PlayerData.h"
#include "game/save/TableFixtures.h"
#include "game/tables/CSVAbilityLevel.h"
#include "support/GameHarness.h"

namespace fs = std::filesystem;
using Json = FileUtils::Json;

namespace {

std::string Plain(const char* fileName) {
    auto json = FileUtils::GetJsonFileData(fileName, FileUtils::extension);
    // "none" cannot be mistaken for a saved object, whose text starts with a brace.
    return json ? FileUtils::Dump(*json) : "none";
}

std::vector<std::string> SaveFolder() {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(FileUtils::filePathRoot())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override { FeedTable<CSVAbilityLevel>(kAbilityColumns, kAbilityRows); }
    // Declared before `player`, because members are initialised in this order and the harness has
    // to exist when the instance is first fetched.
    poptown::test::GameHarness game;
    PlayerData& player = PlayerData::Instance();
};

TEST_F(PlayerDataTest, FirstStartWritesTheDefaultsAndOnlyThePlayerFile) {
    player.Init();
    EXPECT_EQ(player.nMaxLevelID, 1);
    EXPECT_EQ(player.curMoney, 0);
    EXPECT_EQ(player.curSkinID, 1);
    EXPECT_EQ(player.denomination, 100);
    EXPECT_EQ(Plain("PlayerInfo"), R"({"CurMoney":0,"CurSkinID":1,"nMaxLevelID":1})");
    EXPECT_TRUE(game.log().Contains(engine::LogLevel::Error,
                                    "no json file in:" + FileUtils::FilePath("PlayerInfo", ".bin").string()));
    // No Ability.bin yet: that file appears once an ability is requested.
    EXPECT_EQ(SaveFolder(), std::vector<std::string>{"PlayerInfo.bin"});
}

TEST_F(PlayerDataTest, ReadsTheRecordAndKeepsUnknownKeysInTheirPlaceOnRewrite) {
    FileUtils::WriteJsonFile(R"({"Extra":[1,"x"],"nMaxLevelID":4,"CurMoney":90,"CurSkinID":2,"Z":{"a":true}})",
                             "PlayerInfo", ".bin");
    player.Init();
    EXPECT_EQ(player.nMaxLevelID, 4);
    EXPECT_EQ(player.curMoney, 90);
    EXPECT_EQ(player.curSkinID, 2);
    player.curMoney = 190;
    player.SavePlayerFile();
    // Only the value of CurMoney changes; unknown keys keep both place and content.
    EXPECT_EQ(Plain("PlayerInfo"), R"({"Extra":[1,"x"],"nMaxLevelID":4,"CurMoney":190,"CurSkinID":2,"Z":{"a":true}})");
    // Keys the writer sets but the file lacks are added at the end, in order.
    FileUtils::WriteJsonFile(R"({"Extra":1,"CurSkinID":2})", "PlayerInfo", ".bin");
    // The save merges into the file as it is now, not as Init read it: Extra is 1 and Z is gone.
    // CurMoney and nMaxLevelID come from memory and go to the end.
    player.SavePlayerFile();
    EXPECT_EQ(Plain("PlayerInfo"), R"({"Extra":1,"CurSkinID":2,"CurMoney":190,"nMaxLevelID":4})");
}

// The later cases decode to valid JSON but break the record, which needs three whole numbers of 32
// bits; 3000000000 is above the limit of 2147483647. One bad field rejects the whole record: a
// valid CurMoney of 5 is dropped with it.
TEST_F(PlayerDataTest, EachKindOfDamageBootsWithDefaultsAndKeepsTheDamagedFile) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not Base64", "%%%%"},
        {"not JSON after decoding", FileUtils::EncryptJson("CurMoney=5")},
        {"not an object", FileUtils::EncryptJson("5")},
        {"a missing key", FileUtils::EncryptJson(R"({"CurMoney":5,"CurSkinID":2})")},
        {"a string value", FileUtils::EncryptJson(R"({"CurMoney":"5","CurSkinID":2,"nMaxLevelID":3})")},
        {"a fractional value", FileUtils::EncryptJson(R"({"CurMoney":5.5,"CurSkinID":2,"nMaxLevelID":3})")},
        {"a value beyond 32 bits", FileUtils::EncryptJson(R"({"CurMoney":5,"CurSkinID":2,"nMaxLevelID":3000000000})")},
        {"null", FileUtils::EncryptJson(R"({"CurMoney":null,"CurSkinID":2,"nMaxLevelID":3})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Singletons::ResetAllForTests();
        fs::remove_all(FileUtils::filePathRoot());
        // An output stream does not create the folder just removed.
        fs::create_directories(FileUtils::filePathRoot());
        std::ofstream(FileUtils::FilePath("PlayerInfo", ".bin"), std::ios::binary) << c.bytes;
        game.log().Clear();

        // Fetched anew after the reset, as the fixture's `player` was bound before it.
        PlayerData& fresh = PlayerData::Instance();
        fresh.Init();
        EXPECT_EQ(fresh.curMoney, 0);
        EXPECT_EQ(fresh.nMaxLevelID, 1);
        EXPECT_EQ(Plain("PlayerInfo"), R"({"CurMoney":0,"CurSkinID":1,"nMaxLevelID":1})");
        const std::string aside = "PlayerInfo.bin.damaged-" + std::to_string(game.wallClock().UtcSeconds());
        EXPECT_EQ(SaveFolder(), (std::vector<std::string>{"PlayerInfo.bin", aside}));
        std::ifstream in(FileUtils::filePathRoot() / aside, std::ios::binary);
        // The empty braces make a default iterator, which marks the end of the stream.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes);
        EXPECT_TRUE(game.log().ContainsSubstring("damaged save file " + FileUtils::FilePath("PlayerInfo", ".bin").string()));
    }
}

TEST_F(PlayerDataTest, AbilitiesAreOnePerKindAndSavedWithTheRecordInRequestOrder) {
    player.Init();
    AbilityModel& coin = player.GetPlayerAbility(EPLAYERABILITY::COINSPEED);
    // COINSPEED has the number 3, so both calls have to lead to the same object, not to an equal
    // one.
    EXPECT_EQ(&player.GetPlayerAbility(3), &coin);
    ASSERT_EQ(player.playerAbilityList.size(), 1u);
    EXPECT_EQ(Plain("Ability"), R"({"3":0})");

    // The list grows here while `coin` is still in use, so adding an ability must not move the
    // existing models.
    player.GetPlayerAbility(1).OnChangeCurMoney(150);
    coin.OnChangeCurMoney(40);
    player.SavePlayerFile();
    // Kind 3 was requested first and therefore stands before kind 1.
    EXPECT_EQ(Plain("Ability"), R"({"3":40,"1":150})");
}

TEST_F(PlayerDataTest, SpeedsAreTheBaseTimesTheReachedValueInHundredths) {
    player.Init();
    // The arguments are the bases for home speed, picking up and putting down. The unpaid values
    // of 120 and 150 give 5 * 1.2 = 6, 20 * 1.5 = 30 and 10 * 1.5 = 15.
    player.SetDefaultValue(5, 20, 10);
    EXPECT_FLOAT_EQ(player.PlayerPutDownMoneySpeedOneMinute(), 15); // COINSPEED 150
    EXPECT_FLOAT_EQ(player.PlayerPickUpMoneySpeedOneMinute(), 30);
    EXPECT_FLOAT_EQ(player.PlayerHomeSpeed(), 6); // HOMESPEED 120
    player.GetPlayerAbility(EPLAYERABILITY::COINSPEED).OnChangeCurMoney(100);
    // Paying 100 reaches a value of 175: 10 * 1.75 = 17.5.
    EXPECT_FLOAT_EQ(player.PlayerPutDownMoneySpeedOneMinute(), 17.5f);
}

} // namespace
