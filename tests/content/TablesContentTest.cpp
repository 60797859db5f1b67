/*
 * Checks the game's shipped CSV tables, both as packed bytes and as content. One group of tests
 * compares the built archive, and a bundle packed on the spot, with the source files. The rest
 * read the loaded tables through their shared Instance() objects and check rules that join rows
 * and tables, such as plates named by levels or text keys named by guide steps. Each test needs a
 * GameHarness first and then CsvManager::PreloadAssets() before it reads a table; the language
 * tests also force the device language before preloading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "game/assets/BuildBundle.h"
#include "game/assets/ResourceMgr.h"
#include "game/assets/ZipHelper.h"
#include "game/tables/CSVAbilityLevel.h"
#include "game/tables/CSVBuildingUnlock.h"
#include "game/tables/CSVGuideConfig.h"
#include "game/tables/CSVGuideData.h"
#include "game/tables/CSVLanguageCommon.h"
#include "game/tables/CSVLevelConfig.h"
#include "game/tables/CSVNextLevelDoorConfig.h"
#include "game/tables/CSVPlateInfo.h"
#include "game/tables/CSVSkinConfig.h"
#include "game/tables/CSVUIWindow.h"
#include "game/tables/CsvManager.h"
#include "game/tables/DeviceLanguage.h"
#include "support/GameHarness.h"

namespace {
namespace fs = std::filesystem;

const fs::path kSources = fs::path(POPTOWN_SOURCE_CONTENT_DIR) / "tables";
// Names keep the case of the source files. A new table has to be added here and to the preloaded
// count expected below.
const char* const kEntries[] = {"CSVAbilityLevel.csv",    "CSVBuildingUnlock.csv",      "CSVGuideConfig.csv",
                                "CSVGuideData.csv",       "CSVLanguageCommon.csv",      "CSVLevelConfig.csv",
                                "CSVNextLevelDoorConfig.csv", "CSVPlateInfo.csv",       "CSVSkinConfig.csv",
                                "CSVUIWindow.csv"};

// Binary mode keeps line endings untouched, since the result is compared byte for byte. A file
// that cannot be opened yields an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Empty pieces in the middle are kept but a trailing one is dropped: "a||b" gives three pieces,
// "a|b|" gives two and an empty string gives none.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    for (std::string piece; std::getline(ss, piece, sep);) out.push_back(piece);
    return out;
}

// The built tables, preloaded from the build's archive as the game does it.
class TablesContent : public ::testing::Test {
protected:
    // The harness is a member, so it is already constructed when this preload runs.
    void SetUp() override { CsvManager::PreloadAssets(); }
    poptown::test::GameHarness game;
};

TEST_F(TablesContent, EveryTableLoadsFromTheBuiltArchiveWithoutAMessage) {
    EXPECT_EQ(CsvManager::PreloadedCSVs, 10);
    EXPECT_GT(CSVAbilityLevel::Instance().Count(), 0);
    EXPECT_GT(CSVBuildingUnlock::Instance().Count(), 0);
    EXPECT_GT(CSVGuideConfig::Instance().Count(), 0);
    EXPECT_GT(CSVGuideData::Instance().Count(), 0);
    EXPECT_GT(CSVLanguageCommon::Instance().languages.size(), 0u);
    EXPECT_GT(CSVLevelConfig::Instance().Count(), 0);
    EXPECT_GT(CSVNextLevelDoorConfig::Instance().Count(), 0);
    EXPECT_GT(CSVPlateInfo::Instance().Count(), 0);
    EXPECT_GT(CSVSkinConfig::Instance().Count(), 0);
    EXPECT_GT(CSVUIWindow::Instance().Count(), 0);
    // Runs last so that messages logged by the table accesses above count as failures too, each
    // shown with its text.
    for (const auto& line : game.log().Lines()) ADD_FAILURE() << line.text;
}

TEST_F(TablesContent, ArchiveEntriesEqualTheSources) {
    for (const char* entry : kEntries) {
        // The bytes from this call are compared as they come, while the bundle test has to decrypt
        // what it extracts itself.
        auto bytes = ResourceMgr::Instance().LoadCSVBytes("csv.bytes", entry);
        ASSERT_TRUE(bytes) << entry;
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), ReadFile(kSources / entry)) << entry;
    }
}

// Packs copies of the sources into a bundle in the harness's data folder, then extracts, decrypts
// and compares each entry.
TEST_F(TablesContent, BuildTextBundleOfTheTableFolderRoundTrips) {
    const fs::path work = game.dataDir() / "work" / "tables";
    fs::create_directories(work);
    for (const char* entry : kEntries) fs::copy_file(kSources / entry, work / entry);
    ASSERT_TRUE(BuildBundle::BuildTextBundle(work.string(), game.dataDir().string(), "csv.bytes"));
    for (const char* entry : kEntries) {
        std::string lower = entry;
        // The bundle is searched by lower-case entry name. The lambda takes unsigned char because
        // std::tolower is undefined for negative char values.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        auto bytes = ZipHelper::ExtractFileToMemory((game.dataDir() / "csv.bytes").string(), lower, "");
        ASSERT_TRUE(bytes) << entry;
        // Decrypts in place, so it must come before the comparison with the plain source.
        ZipHelper::Decrypt(*bytes, static_cast<int>(bytes->size()));
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), ReadFile(kSources / entry)) << entry;
    }
}

TEST_F(TablesContent, LevelsAndPlates) {
    const auto& levels = CSVLevelConfig::Instance();
    const auto& plates = CSVPlateInfo::Instance();
    ASSERT_GE(levels.Count(), 12);
    // Levels 1 .. count-1 are played as they stand; the row with id count is the loop template.
    for (int id = 1; id <= levels.Count(); ++id) {
        const auto* row = levels.GetItem(id);
        ASSERT_NE(row, nullptr) << "level " << id;
        EXPECT_GE(row->listPlate.size(), 3u) << "level " << id;
        for (int plate : row->listPlate) EXPECT_NE(plates.GetItem(plate), nullptr) << "level " << id << " plate " << plate;
    }
    // The loop template needs at least five plates where other levels need three. The loop above
    // has already asserted that this row exists.
    EXPECT_GE(levels.GetItem(levels.Count())->listPlate.size(), 5u);
    for (const auto& p : plates.Items()) {
        EXPECT_TRUE(p.strLoadPath.starts_with("Assets/")) << p.nID;
        EXPECT_GT(p.fLength, 0.0f) << p.nID;
        EXPECT_FALSE(p.listLeftPath.empty()) << p.nID;
        EXPECT_FALSE(p.listRightPath.empty()) << p.nID;
    }
}

TEST_F(TablesContent, BuildingsFormAnUnlockChainOverFiveAreas) {
    const auto& b = CSVBuildingUnlock::Instance();
    ASSERT_GE(b.Count(), 10);
    std::set<int> seen, areas;
    // Limits must rise strictly from row to row, starting above 0. Rows with -1 are skipped and
    // leave this value alone, so limits of 2, -1, 5 pass and 2, -1, 2 fail.
    int lastLimit = 0;
    for (const auto& row : b.Items()) {
        // An id enters the set only after its own prerequisites are checked, so a row that names
        // itself or a later row fails.
        for (int pre : row.listID) EXPECT_TRUE(seen.contains(pre)) << row.nID << " needs " << pre << " which comes later";
        seen.insert(row.nID);
        EXPECT_GT(row.nStoreMoneyLimit, 0) << row.nID;
        EXPECT_GT(row.nUpSpeed, 0) << row.nID;
        EXPECT_EQ(row.nTargetMoney % 100, 0) << row.nID; // money moves in whole coins
        if (row.nlevelLimitNum != -1) {
            areas.insert(row.nAreaID);
            EXPECT_GT(row.nlevelLimitNum, lastLimit) << row.nID;
            lastLimit = row.nlevelLimitNum;
            EXPECT_GE(row.nRandomMoneyNum, 100) << row.nID;
            EXPECT_FALSE(row.nAreaBuildId.empty()) << row.nID;
            for (int member : row.nAreaBuildId) EXPECT_NE(b.GetItem(member), nullptr) << row.nID;
        }
    }
    EXPECT_GE(areas.size(), 5u);
    const auto* first = b.GetItem(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->nTargetMoney + first->nADCount + first->nUnlockLevelID, 0) << "the first building is free";
    EXPECT_TRUE(first->listID.empty());
    for (const auto& door : CSVNextLevelDoorConfig::Instance().Items()) {
        // The door's nAreaID is looked up as a building id, and that building must be one with a
        // level limit.
        const auto* area = b.GetItem(door.nAreaID);
        ASSERT_NE(area, nullptr) << door.nID;
        EXPECT_NE(area->nlevelLimitNum, -1) << door.nID;
        // The position is three numbers joined by bars, such as "1|0|2.5"; std::stof throws on a
        // piece that does not start with a number.
        const auto xyz = Split(door.nextPosition, '|');
        ASSERT_EQ(xyz.size(), 3u) << door.nID;
        for (const auto& v : xyz) EXPECT_NO_THROW(std::stof(v)) << door.nID;
    }
}

TEST_F(TablesContent, AbilitiesAndSkins) {
    // Groups the rows by type in table order. The pointers refer to the table's own rows, so the
    // table must stay loaded while they are used.
    std::map<int, std::vector<const CSVAbilityLevel::Item*>> kinds;
    for (const auto& row : CSVAbilityLevel::Instance().Items()) kinds[row.nType].push_back(&row);
    ASSERT_EQ(kinds.size(), 5u);
    for (auto& [kind, rows] : kinds) {
        EXPECT_GE(rows.size(), 8u) << kind;
        EXPECT_EQ(rows.front()->nCost, 0) << kind;
        // The id encodes type and level: type 2 at level 3 must have id 203.
        for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->nID, kind * 100 + rows[i]->nLevel) << kind;
        // Starts at 1 because each level is compared with the one before; levels go up by one,
        // while cost and value must both grow.
        for (size_t i = 1; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i]->nLevel, rows[i - 1]->nLevel + 1) << kind;
            EXPECT_GT(rows[i]->nCost, rows[i - 1]->nCost) << kind;
            EXPECT_GT(rows[i]->nValue, rows[i - 1]->nValue) << kind;
        }
    }
    // The wallet holds at most the carry limit; for one trip to pay a level, each carry level costs no
    // more than the one before holds, and no level costs more than the largest carry limit.
    const auto& carry = kinds.at(1);
    // If carry level 1 holds 500, level 2 may cost at most 500, or the player could never hold
    // enough to buy it in one trip.
    for (size_t i = 1; i < carry.size(); ++i) EXPECT_LE(carry[i]->nCost, carry[i - 1]->nValue) << carry[i]->nID;
    // The last carry row stands for the largest limit, because the values were checked above to
    // rise with each level.
    for (auto& [kind, rows] : kinds)
        for (const auto* row : rows) EXPECT_LE(row->nCost, carry.back()->nValue) << row->nID;
    const auto& skins = CSVSkinConfig::Instance();
    ASSERT_GE(skins.Count(), 5);
    std::set<int> types;
    for (const auto& s : skins.Items()) {
        types.insert(s.nType);
        EXPECT_TRUE(s.strLoadPath.starts_with("Assets/")) << s.nID;
    }
    // Set equality demands that all three types occur and that no other type does.
    EXPECT_EQ(types, (std::set<int>{0, 1, 2}));
    ASSERT_NE(skins.GetItem(1), nullptr);
    EXPECT_EQ(skins.GetItem(1)->nCost, 0) << "a new player wears skin 1";
}

TEST_F(TablesContent, WindowsAndGuides) {
    const auto& windows = CSVUIWindow::Instance();
    EXPECT_EQ(windows.Count(), 11);
    // Together with the count of 11, this pins the window ids to 1 through 11.
    for (int id = 1; id <= 11; ++id) {
        std::string path;
        ASSERT_TRUE(windows.GetLoadPath(id, path)) << id;
        EXPECT_TRUE(path.starts_with("Assets/") && path.ends_with(".prefab")) << path;
    }
    const auto& steps = CSVGuideData::Instance();
    const auto& texts = CSVLanguageCommon::Instance();
    for (int id = 1; id <= 5; ++id) {
        const auto* guide = CSVGuideConfig::Instance().GetItem(id);
        ASSERT_NE(guide, nullptr) << id;
        EXPECT_FALSE(guide->nBehavior.empty()) << id;
        for (int stepId : guide->nBehavior) {
            const auto* step = steps.GetItem(stepId);
            ASSERT_NE(step, nullptr) << stepId;
            // Type 1 holds four parts, as in "x|y|z|key". The size is asserted first because
            // parts[3] is read next.
            if (step->nBehaviorType == 1) {
                // a position, then the caption's text key
                const auto parts = Split(step->BehaviorValue, '|');
                ASSERT_EQ(parts.size(), 4u) << stepId;
                EXPECT_TRUE(texts.languages.contains(parts[3])) << parts[3];
            } else {
                // Only types 0 and 1 are accepted. Type 0 holds entries joined by '+', each an
                // asset path and a text key joined by '|', so the outer split must come first.
                ASSERT_EQ(step->nBehaviorType, 0) << stepId;
                for (const auto& entry : Split(step->BehaviorValue, '+')) {
                    const auto parts = Split(entry, '|');
                    ASSERT_EQ(parts.size(), 2u) << entry;
                    EXPECT_TRUE(parts[0].starts_with("Assets/")) << entry;
                    EXPECT_TRUE(texts.languages.contains(parts[1])) << parts[1];
                }
            }
        }
    }
}

// Every key the code asks for, in each language, with a text of its own.
class TextKeys : public ::testing::TestWithParam<SystemLanguage> {};

TEST_P(TextKeys, EveryKeyTheGameAsksForHasAText) {
    poptown::test::GameHarness game;
    // The language is forced before the preload so that the texts are loaded for the language
    // under test.
    DeviceLanguage::Force(GetParam());
    CsvManager::PreloadAssets();
    std::vector<std::string> keys{"GameInitialize", "GameDownload", "GameInitFinish", "GoBattle", "GoHome", "setting",
                                  "UI_Home_BuildData_0", "Currency", "Using", "ToUse", "Housekeeper_Name",
                                  "AreaNotUnlock", "MeetLevel"};
    // Keys use the area number plus one, so area 2 asks for "UI_Home_BuildData_3". Rows in area 0
    // are left out, apart from the first building.
    for (const auto& row : CSVBuildingUnlock::Instance().Items())
        if (row.nID == 1 || row.nAreaID != 0) keys.push_back("UI_Home_BuildData_" + std::to_string(row.nAreaID + 1));
    // Adds one key per level row, so a type's key repeats; the repeats are merely looked up again.
    for (const auto& row : CSVAbilityLevel::Instance().Items()) keys.push_back("Ability_" + std::to_string(row.nType));
    const auto& texts = CSVLanguageCommon::Instance();
    for (const auto& key : keys) {
        auto text = texts.GetValueByKey(key);
        ASSERT_TRUE(text) << key;
        EXPECT_FALSE(text->empty()) << key;
    }
    EXPECT_EQ(game.log().Lines().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Languages, TextKeys,
                         ::testing::Values(SystemLanguage::English, SystemLanguage::ChineseSimplified, SystemLanguage::Japanese));

TEST(TextColumns, ChineseAndJapaneseDifferFromEnglish) {
    poptown::test::GameHarness game;
    std::map<SystemLanguage, std::map<std::string, std::string>> all;
    for (auto language : {SystemLanguage::English, SystemLanguage::ChineseSimplified, SystemLanguage::Japanese}) {
        DeviceLanguage::Force(language);
        CsvManager::PreloadAssets();
        // Drops the table so that the next Instance() call reads the language just forced and not
        // texts kept from the previous pass.
        CSVLanguageCommon::Release();
        const auto& t = CSVLanguageCommon::Instance();
        // Copies the texts out, since the next pass releases the table they come from.
        all[language] = {t.languages.begin(), t.languages.end()};
    }
    for (const auto& [key, en] : all[SystemLanguage::English]) {
        if (key == "Currency") continue; // the same sign everywhere
        EXPECT_NE(all[SystemLanguage::ChineseSimplified][key], en) << key;
        EXPECT_NE(all[SystemLanguage::Japanese][key], en) << key;
    }
}
} // namespace
