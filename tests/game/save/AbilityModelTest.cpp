/*
 * Checks how the total paid into an ability decides its level, and how that total is saved in one
 * file shared by the ability kinds. Payments go in through OnChangeCurMoney, which adds to the
 * total, moves the level along the kind's table rows, raises OnLevelChange and saves. The table
 * has to be fed before a model is made, because the constructor looks up its rows and reads the
 * file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/save/AbilityModel.h"
#include "game/save/FileUtils.h"
#include "game/save/TableFixtures.h"
#include "game/tables/CSVAbilityLevel.h"
#include "support/GameHarness.h"

namespace fs = std::filesystem;

namespace {

std::string AbilityFile() {
    auto json = FileUtils::GetJsonFileData("Ability", ".bin");
    return json ? FileUtils::Dump(*json) : "none";
}

class AbilityModelTest : public ::testing::Test {
protected:
    // Kind 2 has its rows out of level order in the text; kind 7 has none.
    void SetUp() override {
        // Kind 1 costs 0, 100, 300 and 600 per level, so its levels begin at totals of 0, 100, 400
        // and 1000. Kind 2 costs 10, 20 and 50, which gives 10, 30 and 80.
        FeedTable<CSVAbilityLevel>(kAbilityColumns, "11,1,1,300,0\n12,1,2,400,100\n13,1,3,500,300\n14,1,4,600,600\n"
                                                    "23,2,3,160,50\n21,2,1,120,10\n22,2,2,140,20");
    }
    poptown::test::GameHarness game;
};

TEST_F(AbilityModelTest, PaidTotalDecidesLevelTargetAndNextRow) {
    const struct {
        int paid, level, target, nextId, paidTowardNext;
        bool isMax;
    } cases[] = {
        {0, 1, 100, 12, 0, false},   {99, 1, 100, 12, 99, false}, {100, 2, 400, 13, 0, false},
        {399, 2, 400, 13, 299, false}, {999, 3, 1000, 14, 599, false}, {1000, 4, 1000, 0, 0, true},
        {5000, 4, 1000, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paid);
        // Without this the next model would load the total saved by the case before and add its
        // own payment to it.
        fs::remove_all(FileUtils::filePathRoot());
        AbilityModel model(1);
        model.OnChangeCurMoney(c.paid);
        EXPECT_EQ(model.level(), c.level);
        EXPECT_EQ(model.targetMoney(), c.target);
        EXPECT_EQ(model.isMax(), c.isMax);
        EXPECT_EQ(model.maxLevel, 4);
        const auto* next = model.FindNextLevelItem();
        EXPECT_EQ(next ? next->nID : 0, c.nextId);
        if (next) {
            // The target less the next row's cost is the total at which the current level began:
            // for 999 paid, 1000 - 600 = 400, which leaves 599 towards level 4.
            EXPECT_EQ(model.curMoney() - (model.targetMoney() - next->nCost), c.paidTowardNext);
        }
    }
}

TEST_F(AbilityModelTest, RowsAreSortedByLevelAndTheFirstRowCanCostMoney) {
    AbilityModel model(2);
    ASSERT_EQ(model.csvList.size(), 3u);
    EXPECT_EQ(model.csvList[0]->nID, 21);
    EXPECT_EQ(model.csvList[2]->nID, 23);
    EXPECT_EQ(model.level(), 0); // 10 needed for level 1
    EXPECT_EQ(model.curItem(), nullptr);
    EXPECT_EQ(model.FindNextLevelItem()->nID, 21);
    // 30 pays for the first two rows, 10 + 20, in one step.
    model.OnChangeCurMoney(30);
    EXPECT_EQ(model.level(), 2);
}

TEST_F(AbilityModelTest, LevelChangeIsRaisedOnceWithTheReachedRow) {
    AbilityModel model(1);
    std::vector<int> ids;
    model.OnLevelChange.Add([&](int id) { ids.push_back(id); });
    // The totals run 50, 100, 110, 1000. Row 12 is reported at 100, nothing at 110, and row 14 at
    // 1000 without a call for row 13.
    model.OnChangeCurMoney(50);
    model.OnChangeCurMoney(50);  // reaches level 2
    model.OnChangeCurMoney(10);
    model.OnChangeCurMoney(890); // reaches level 4, past 3
    EXPECT_EQ(ids, (std::vector<int>{12, 14}));
}

TEST_F(AbilityModelTest, FileStartsWithTheFirstKindAndGainsKeysAsModelsSave) {
    AbilityModel one(1);
    EXPECT_EQ(AbilityFile(), R"({"1":0})");
    AbilityModel two(2); // the file exists: a missing key counts as 0 and is not written yet
    EXPECT_EQ(AbilityFile(), R"({"1":0})");
    two.OnChangeCurMoney(25);
    // The save keeps the key of the other kind and adds its own behind it.
    EXPECT_EQ(FileUtils::Dump(two.SaveFileInfo()), R"({"1":0,"2":25})");
    EXPECT_EQ(AbilityFile(), R"({"1":0,"2":25})");
    EXPECT_EQ(AbilityModel(2).curMoney(), 25);
}

TEST_F(AbilityModelTest, KindWithoutRowsIsLoggedAndTakesNoMoney) {
    AbilityModel none(7);
    EXPECT_TRUE(game.log().Contains(engine::LogLevel::Error, "no ability level rows for type:7"));
    // With no rows there is nothing to buy, so the model counts as complete and both row lookups
    // give null.
    EXPECT_TRUE(none.isMax());
    EXPECT_EQ(none.curItem(), nullptr);
    EXPECT_EQ(none.FindNextLevelItem(), nullptr);
}

TEST_F(AbilityModelTest, DamagedFileIsMovedAsideAndReplacedFromTheLastGoodCopyOtherKeysLeftAlone) {
    // Both damaged files are expected under this same second, so the second one gets the suffix
    // -1.
    const std::string aside = "Ability.bin.damaged-" + std::to_string(game.wallClock().UtcSeconds());
    FileUtils::WriteJsonFile(R"({"1":-5})", "Ability", ".bin");
    EXPECT_EQ(AbilityModel(1).curMoney(), 0); // a negative paid total, no copy yet: defaults
    EXPECT_EQ(AbilityFile(), R"({"1":0})");
    EXPECT_TRUE(fs::exists(FileUtils::filePathRoot() / aside));

    FileUtils::WriteJsonFile(R"({"note":"kept","1":40})", "Ability", ".bin");
    engine::Singletons::ResetAllForTests(); // the next start
    // The reset is followed by a new feed, as the models made below need their rows.
    SetUp();
    // Loading a good file at this start is what makes the copy used below.
    EXPECT_EQ(AbilityModel(1).curMoney(), 40);
    FileUtils::WriteJsonFile(R"({"1":"40"})", "Ability", ".bin");
    // The text "40" is not accepted as a number, so the value comes from the copy, which also
    // brings back the unrelated note key.
    EXPECT_EQ(AbilityModel(1).curMoney(), 40);
    EXPECT_EQ(AbilityFile(), R"({"note":"kept","1":40})");
    EXPECT_TRUE(fs::exists(FileUtils::filePathRoot() / (aside + "-1")));
}

} // namespace
