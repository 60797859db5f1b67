/*
 * Feeds hand-written CSV text to the table classes and compares the rows, the accessors and the
 * exact error lines that come out. SetAsset hands over the bytes and Instance parses them, so the
 * bytes have to be set first. A row that cannot be read ends the load, and the rows before it stay
 * usable. Errors are logged, not thrown to the caller, so the tests look at the row count and the
 * log together.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/tables/CSVAbilityLevel.h"
#include "game/tables/CSVBuildingUnlock.h"
#include "game/tables/CSVLevelConfig.h"
#include "game/tables/CSVPlateInfo.h"
#include "support/GameHarness.h"

namespace {
using engine::LogLevel;

// The tables take raw bytes, so a byte order mark or mixed line ends in the string reach the
// parser as written.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

const std::string kHeader = "id,type,level,value,cost\nint,int,int,int,int\nnote,,,,\nnID,nType,nLevel,nValue,nCost\n";

class CsvTableTest : public ::testing::Test {
protected:
    // Parsing happens in Instance, so SetAsset comes first. A test that loads twice calls Release
    // in between.
    const CSVAbilityLevel& Load(const std::string& text) {
        CSVAbilityLevel::SetAsset(Bytes(text));
        return CSVAbilityLevel::Instance();
    }
    std::vector<std::string> Errors() { return game.log().Texts(LogLevel::Error); }
    poptown::test::GameHarness game;
};

TEST_F(CsvTableTest, ReadsRowsInTextOrderAndServesAccessors) {
    // Mixes both line ends, puts blanks around a number and leaves out the final line break; all
    // of these are accepted.
    const auto& t = Load(kHeader + "5,1,1,10,0\n2,1,2,12,100\r\n9,2,1, 3 ,-7");
    EXPECT_TRUE(Errors().empty());
    ASSERT_EQ(t.Count(), 3);
    std::vector<int> ids;
    for (const auto& item : t.Items()) ids.push_back(item.nID);
    EXPECT_EQ(ids, (std::vector<int>{5, 2, 9}));
    int v = -1;
    EXPECT_TRUE(t.GetValue(9, v));
    EXPECT_EQ(v, 3);
    EXPECT_TRUE(t.GetCost(9, v));
    EXPECT_EQ(v, -7);
    // A missing id returns false and also writes 0 over the -7 left by the call before, so no old
    // value survives in v.
    EXPECT_FALSE(t.GetCost(4, v));
    EXPECT_EQ(v, 0);
    EXPECT_EQ(t.GetItem(4), nullptr);
    EXPECT_EQ(t.GetItem(2)->nCost, 100);
    EXPECT_FALSE(CSVAbilityLevel::_asset.has_value()); // bytes dropped once read
    EXPECT_EQ(&CSVAbilityLevel::Instance(), &t);
}

// name becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores. errors lists the expected lines in the order they are logged.
struct LoadCase {
    const char* name;
    std::string text;
    int rows;
    std::vector<std::string> errors;
};

// CsvTableTest already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class CsvTableMessages : public CsvTableTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(CsvTableMessages, LogsExactlyAndKeepsRowsUpToTheFailure) {
    const auto& t = Load(GetParam().text);
    EXPECT_EQ(t.Count(), GetParam().rows);
    // Compares the whole list, so an extra, missing or reordered message fails as well.
    EXPECT_EQ(Errors(), GetParam().errors);
}

// A wrong column count alone does not stop a load: a row of six fields is reported and kept, while
// a row of four is reported and then fails at field 4, counted from 0. A blank line counts as one
// empty field and fails as nID. The second id 7 fails after its last column has been read, so the
// message still names nCost, and row 8 is never reached. 2147483648 is one above the largest
// 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvTableMessages,
    ::testing::Values(
        LoadCase{"FourLines", kHeader, 0, {}},
        LoadCase{"ThreeLines",
                 "a\nb\nc\n",
                 0,
                 {"CSVAbilityLevel load failed", "The text ends before its column-count line (line 3).",
                  "Error in CSVAbilityLevel ID: colName: "}},
        LoadCase{"BlankLine",
                 kHeader + "1,1,1,1,1\n\n2,1,1,1,1\n",
                 1,
                 {"ColumnNum is not equal in line 5 of CSVAbilityLevel: 1 != 5", "CSVAbilityLevel load failed",
                  "Input string \"\" was not in a correct format for an int.", "Error in CSVAbilityLevel ID: colName:nID "}},
        LoadCase{"OneFieldTooMany", kHeader + "1,1,1,1,1,9\n", 1, {"ColumnNum is not equal in line 4 of CSVAbilityLevel: 6 != 5"}},
        LoadCase{"OneFieldTooFew",
                 kHeader + "1,1,1,1,1\n2,1,1,1\n3,1,1,1,1\n",
                 1,
                 {"ColumnNum is not equal in line 5 of CSVAbilityLevel: 4 != 5", "Column is less than 5 in Line 5 CSVAbilityLevel",
                  "CSVAbilityLevel load failed", "Field 4 of line 5 is missing.", "Error in CSVAbilityLevel ID:2 colName:nCost "}},
        LoadCase{"DuplicateId",
                 kHeader + "7,1,1,1,1\n7,2,2,2,2\n8,1,1,1,1\n",
                 1,
                 {"The id 7 is duplicated in CSVAbilityLevel, line 5", "CSVAbilityLevel load failed",
                  "An item with the same key has already been added. Key: 7", "Error in CSVAbilityLevel ID:7 colName:nCost "}},
        LoadCase{"BadNumber",
                 kHeader + "1,1,x1,1,1\n",
                 0,
                 {"CSVAbilityLevel load failed", "Input string \"x1\" was not in a correct format for an int.",
                  "Error in CSVAbilityLevel ID:1 colName:nLevel "}},
        LoadCase{"OutOfRange",
                 kHeader + "1,1,1,2147483648,1\n",
                 0,
                 {"CSVAbilityLevel load failed", "Value \"2147483648\" was either too large or too small for an int.",
                  "Error in CSVAbilityLevel ID:1 colName:nValue "}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CsvTableTest, LineEndingsAndByteOrderMark) {
    const auto& t = Load("\xEF\xBB\xBFh1\rh2\r\nh3\nnID,nType,nLevel,nValue,nCost\r1,1,1,1,1\r\n2,1,2,2,2\n");
    EXPECT_EQ(t.Count(), 2);
    EXPECT_TRUE(Errors().empty());
    CSVAbilityLevel::Release();
    // A line break after the final one is an empty row.
    const auto& u = Load(kHeader + "1,1,1,1,1\n\n");
    EXPECT_EQ(u.Count(), 1);
    EXPECT_EQ(Errors().front(), "ColumnNum is not equal in line 5 of CSVAbilityLevel: 1 != 5");
}

TEST_F(CsvTableTest, MissingBytesAndMissingPreload) {
    CSVAbilityLevel::SetAsset(std::nullopt);
    EXPECT_EQ(CSVAbilityLevel::Instance().Count(), 0);
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "_asset is null in InitCSV, the reason may be that CsvManager doesn't contain CSVAbilityLevel"}));
    // Cleared so that the next check sees only the second table's messages: bytes that were set
    // but missing give one line, a table that was never preloaded gives two.
    game.log().Clear();
    CSVLevelConfig::Instance(); // never preloaded
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "_asset is null in InitCSV, the reason may be that CsvManager doesn't contain CSVLevelConfig",
                            " This should never happen. The logic must be wrong, since CsvManager should stay in PreloadAssets."}));
}

TEST_F(CsvTableTest, ReleaseForgetsTheTableAndTheBytesAreGone) {
    Load(kHeader + "1,1,1,1,1\n");
    CSVAbilityLevel::Release();
    EXPECT_EQ(CSVAbilityLevel::Instance().Count(), 0);
    EXPECT_TRUE(CSVAbilityLevel::IsLoaded);
    // Only the missing-bytes line is logged, without the one for a table that was never preloaded.
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(CsvTableTest, ListColumns) {
    // List cells are split at each bar, blanks are trimmed and empty parts dropped: "3||5" gives 3
    // and 5, and " 4 | 6 |" gives 4 and 6.
    CSVLevelConfig::SetAsset(Bytes("a\nb\nc\nnID,listPlate\n1,\n2,3||5\n3, 4 | 6 |\n"));
    const auto& levels = CSVLevelConfig::Instance();
    EXPECT_TRUE(levels.GetItem(1)->listPlate.empty());
    EXPECT_EQ(levels.GetItem(2)->listPlate, (std::vector<int>{3, 5}));
    EXPECT_EQ(levels.GetItem(3)->listPlate, (std::vector<int>{4, 6}));
    // The fourth line holds plain numbers instead of column names and the table still loads, so
    // columns are found by position. The quotes keep "1,000.5" in one field, and its comma is read
    // as a thousands separator, giving 1000.5.
    CSVPlateInfo::SetAsset(Bytes("a\nb\nc\n1,2,3,4,5\n1, Assets/P.prefab ,12.5, a | b ,\n2,x,\"1,000.5\",,c||\n"));
    const auto& plates = CSVPlateInfo::Instance();
    EXPECT_TRUE(Errors().empty());
    const auto* p = plates.GetItem(1);
    EXPECT_EQ(p->strLoadPath, "Assets/P.prefab");
    EXPECT_FLOAT_EQ(p->fLength, 12.5f);
    EXPECT_EQ(p->listLeftPath, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(p->listRightPath.empty());
    EXPECT_FLOAT_EQ(plates.GetItem(2)->fLength, 1000.5f);
    EXPECT_EQ(plates.GetItem(2)->listRightPath, (std::vector<std::string>{"c"}));
}

TEST_F(CsvTableTest, BuildingRowWithElevenFieldsStopsAtColumnTwelve) {
    // The row fills fields 0 to 10 and lacks field 11. Its id has been read by then and appears in
    // the message, but an incomplete row is not added, so the count stays 0.
    CSVBuildingUnlock::SetAsset(Bytes("a\nb\nc\n1,2,3,4,5,6,7,8,9,10,11,12\n1,Shop,0,0,,1,0,100,1,-1,1|2\n"));
    EXPECT_EQ(CSVBuildingUnlock::Instance().Count(), 0);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"ColumnNum is not equal in line 4 of CSVBuildingUnlock: 11 != 12",
                                                  "Column is less than 12 in Line 4 CSVBuildingUnlock",
                                                  "CSVBuildingUnlock load failed", "Field 11 of line 4 is missing.",
                                                  "Error in CSVBuildingUnlock ID:1 colName:nRandomMoneyNum "}));
}
} // namespace
