/*
 * Starts the table loading and the whole game with a damaged or absent configuration archive, and
 * with a data folder that cannot be used, and checks that each failure is reported with its
 * reason. The fixture reads the good archive, then places a changed copy in a content root that is
 * searched before the usual ones. Singletons, the log, loaded assets and content roots outlive a
 * single case, so each case resets what it depends on before it starts.
 */
#include <gtest/gtest.h>

#include <zip.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/app/EngineRegistration.h"
#include "game/assets/ArchiveTestSupport.h"
#include "game/assets/BuildBundle.h"
#include "game/assets/ResourceMgr.h"
#include "game/assets/ZipHelper.h"
#include "game/boot/GameEntry.h"
#include "game/boot/RegisterGameComponents.h"
#include "game/save/FileUtils.h"
#include "game/tables/CsvManager.h"
#include "support/GameHarness.h"

namespace {
namespace fs = std::filesystem;
using namespace poptown::test;

// The game's own configuration archive, damaged in one way per case, in a content root before the others.
class HostileArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        good = ReadText(engine::Application::FindContent("Assets/AssetBundleRoot/csv.bytes"));
        ASSERT_GT(good.size(), 1000u);
        roots = engine::Application::contentRoots();
    }
    // The content roots belong to Application and not to the fixture, so the changed list would
    // otherwise carry over into later tests.
    void TearDown() override { engine::Application::SetContentRoots(roots); }
    // The path below "content" repeats the one SetUp looks up, so the same lookup finds this copy
    // first.
    fs::path Archive() const { return game.dataDir() / "content" / "Assets" / "AssetBundleRoot" / "csv.bytes"; }
    void UseArchive(const std::string& bytes) {
        // Loaded assets are kept by address: each case starts without them.
        engine::AssetDatabase::ResetForTests();
        engine::RegisterEngineAssetLoaders();
        WriteText(Archive(), bytes);
        // The list is built from the saved roots and not the current ones, so repeated calls do
        // not pile up extra entries.
        auto withBad = roots;
        withBad.insert(withBad.begin(), game.dataDir() / "content");
        engine::Application::SetContentRoots(withBad);
    }
    // A ZIP of one entry of that many bytes, compressed.
    std::string OneEntry(const std::string& name, size_t size) {
        // The folder is not emptied between calls: within one test, use the same entry name again
        // so that the old file is overwritten.
        const fs::path dir = game.dataDir() / "one";
        WriteText(dir / name, std::string(size, '0'));
        const fs::path out = game.dataDir() / "one.zip";
        ZipHelper::Zip(dir.string(), out.string(), "*", 9, false);
        return ReadText(out);
    }

    GameHarness game;
    std::string good;
    std::vector<fs::path> roots;
};

TEST_F(HostileArchiveTest, ADamagedArchiveGivesNoTablesAndOneLine) {
    std::string flipped = good;
    // Inside the first entry's compressed data: its check sum no longer matches.
    for (size_t i = 60; i < 90; ++i) flipped[i] = char(flipped[i] ^ 0x5a);
    std::string declared = OneEntry("CSVAbilityLevel.csv", 100);
    // The central directory's uncompressed size of the entry, set to 4 GB - 1.
    const size_t central = declared.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    // In a central directory record the uncompressed size is the four bytes at offset 24. The
    // entry's real data stays at 100 bytes, so only the declaration is wrong.
    for (int k = 0; k < 4; ++k) declared[central + 24 + k] = '\xff';
    const struct {
        const char* what;
        std::string bytes;
        // The least number of tables that must be reported missing. One broken entry need cost
        // only its own table, while an archive refused as a whole costs at least 10.
        size_t missing;
        const char* says;
        size_t mostLines; // error lines: an archive that cannot be opened is left to the caller to say
    } cases[] = {
        {"cut in half", good.substr(0, good.size() / 2), 10, "cannot open the configuration archive", 0},
        {"empty", "", 10, "cannot open the configuration archive", 0},
        {"not a ZIP", std::string(4000, 'x'), 10, "cannot open the configuration archive", 0},
        {"a damaged entry", flipped, 1, "cannot read", 10},
        {"an entry declaring 4 GB", declared, 10, "configuration archive", 10},
        {"a table of 5 MB", OneEntry("CSVAbilityLevel.csv", 5u << 20), 10, "larger than the limit of 4194304 bytes", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Tables and log lines from the previous case must go first, or they would count towards
        // this one.
        engine::Singletons::ResetAllForTests();
        game.log().Clear();
        UseArchive(c.bytes);
        CsvManager::PreloadAssets();
        EXPECT_GE(CsvManager::MissingCSVs.size(), c.missing);
        EXPECT_NE(CsvManager::MissingReason.find(c.says), std::string::npos) << CsvManager::MissingReason;
        EXPECT_LE(game.log().Count(engine::LogLevel::Error), c.mostLines);
    }
}

TEST_F(HostileArchiveTest, EntriesAreReadUpToTheirLimitWhateverTheyDeclare) {
    WriteText(game.dataDir() / "big.zip", OneEntry("a.txt", 5000));
    int err = 0;
    zip_t* za = zip_open((game.dataDir() / "big.zip").c_str(), ZIP_RDONLY, &err);
    ASSERT_NE(za, nullptr);
    // The limit is inclusive: an entry of 5000 bytes fails at 4999 and is read whole at 5000. The
    // same handle serves both calls, so a refused read must leave it usable.
    EXPECT_THROW(ZipHelper::ExtractFileToMemory(za, "a.txt", 4999), std::runtime_error);
    EXPECT_EQ(ZipHelper::ExtractFileToMemory(za, "a.txt", 5000)->size(), 5000u);
    zip_discard(za);
}

TEST_F(HostileArchiveTest, TheGameStopsBeforeItsFirstFrameWithoutItsTablesAndSavesNothing) {
    for (const std::string& bytes : {good.substr(0, 200), std::string()}) {
        const size_t lines = bytes.empty() ? 2 : 1; // a missing file is also named by the asset door
        engine::Singletons::ResetAllForTests();
        game.log().Clear();
        engine::Application::ResetForTests();
        UseArchive(bytes);
        if (bytes.empty()) { // missing altogether
            fs::remove(Archive());
            // Deleting the copy is not enough, because the lookup would go on to the good archive
            // in the usual roots; only the folder without one is left.
            engine::Application::SetContentRoots({game.dataDir() / "content"});
        }
        engine::RegisterEngineComponents();
        RegisterGameComponents();
        // Adding the component runs the start-up at once, so the results are read without a frame
        // in between.
        engine::GameObject::Create("GameEntry")->AddComponent<GameEntry>();
        EXPECT_NE(GameEntry::bootFailure.find("tables missing); the game cannot start"), std::string::npos)
            << GameEntry::bootFailure;
        EXPECT_TRUE(engine::Application::isQuitting());
        EXPECT_FALSE(fs::exists(FileUtils::filePathRoot()));
        EXPECT_EQ(game.log().Count(engine::LogLevel::Error), lines); // said once, with its reason
    }
    // With its tables, the same start goes on.
    engine::Singletons::ResetAllForTests();
    // The failed rounds left the application quitting, so it is reset before a start that should
    // succeed. The save file checked below shows that this start got as far as writing.
    engine::Application::ResetForTests();
    engine::Application::SetContentRoots(roots);
    engine::GameObject::Create("GameEntry")->AddComponent<GameEntry>();
    EXPECT_EQ(GameEntry::bootFailure, "");
    EXPECT_TRUE(fs::exists(FileUtils::FilePath("PlayerInfo", ".bin")));
}

TEST_F(HostileArchiveTest, TheGameStopsWhenItCannotSave) {
    fs::remove_all(game.dataDir());
    // A plain file now holds the data folder's own path, so no folder can be made there.
    WriteText(game.dataDir(), "a file");
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    engine::GameObject::Create("GameEntry")->AddComponent<GameEntry>();
    EXPECT_EQ(GameEntry::bootFailure, "the data folder " + game.dataDir().string() +
                                          " is a file, not a folder; nothing can be saved; the game cannot start");
    EXPECT_EQ(game.log().Count(engine::LogLevel::Error), 1u);
    fs::remove(game.dataDir());
}

} // namespace
