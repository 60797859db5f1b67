/*
 * Exercises table, asset, prefab and bundle loading against real files that each test writes below
 * the harness's data folder. The fixture packs two small tables into a scrambled archive and makes
 * its own folder the content root, so a load finds just what the test put there. The tests then go
 * through the ResourceMgr singleton and check three things: the returned value, the error lines in
 * the harness log, and the bookkeeping left behind, such as cached archive pointers and reference
 * counts. ZipHelper and TextBundle are also called directly, to show at which layer the bytes are
 * still scrambled.
 */
#include <gtest/gtest.h>

#include <zip.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/assets/BuildBundle.h"
#include "game/assets/ResourceMgr.h"
#include "game/assets/ZipHelper.h"
#include "game/assets/ArchiveTestSupport.h"
#include "game/tables/CSVSkinConfig.h"
#include "game/tables/CSVUIWindow.h"
#include "game/tables/CsvManager.h"
#include "support/GameHarness.h"

namespace {
namespace fs = std::filesystem;
using namespace poptown::test;

// A content root of its own holding an archive built from two small tables.
class ResourceMgrTest : public ::testing::Test {
protected:
    // The order matters: the tables must be on disk before the archive is built from their folder,
    // and the archive must land in Assets/AssetBundleRoot below root, because that root is what
    // later loads search. A failed build ends SetUp at the ASSERT, and gtest then skips the test
    // body.
    void SetUp() override {
        root = game.dataDir() / "content";
        WriteText(game.dataDir() / "work" / "tables" / "CSVUIWindow.csv", kWindows);
        // Five bytes make an odd length: scrambling swaps "12" with "34" and leaves "5" at the
        // end, so this table covers the byte that belongs to neither half.
        WriteText(game.dataDir() / "work" / "tables" / "Odd.csv", "12345");
        ASSERT_TRUE(BuildBundle::BuildTextBundle((game.dataDir() / "work" / "tables").string(),
                                                 (root / "Assets" / "AssetBundleRoot").string(), "csv.bytes"));
        EXPECT_FALSE(fs::exists(game.dataDir() / "work" / "Temp")); // the work folder is gone
        engine::Application::SetContentRoots({root});
    }
    static std::string Text(const std::optional<std::vector<uint8_t>>& b) { return b ? std::string(b->begin(), b->end()) : "<none>"; }

    // Three filler rows come before the column names; the one data row maps id 1 to the path that
    // the preload test looks up.
    static inline const std::string kWindows = "a\nb\nc\nnID,strLoadPath\n1,Assets/UI/Main.prefab\n";
    GameHarness game;
    fs::path root;
};

TEST_F(ResourceMgrTest, TableBytesComeUnscrambledFromAnArchiveOpenedOnce) {
    auto& rm = ResourceMgr::Instance();
    EXPECT_EQ(Text(rm.LoadCSVBytes("csv.bytes", "CSVUIWindow.csv")), kWindows);
    // Keeping the pointer lets the second load prove that the archive was reused: a reopened one
    // would be stored as a new handle.
    zip* opened = rm.csvZip;
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Text(rm.LoadCSVBytes("csv.bytes", "CSVUIWindow.csv")), kWindows);
    EXPECT_EQ(rm.csvZip, opened);
    // Entry names match whatever their case.
    EXPECT_EQ(Text(rm.LoadCSVBytes("csv.bytes", "csvuiwindow.CSV")), kWindows);
    EXPECT_EQ(Text(rm.LoadCSVBytes("csv.bytes", "Odd.csv")), "12345");
    // An absent entry, an empty archive name and an empty entry name all give an empty optional,
    // with no exception.
    EXPECT_FALSE(rm.LoadCSVBytes("csv.bytes", "Missing.csv"));
    EXPECT_FALSE(rm.LoadCSVBytes("", "CSVUIWindow.csv"));
    EXPECT_FALSE(rm.LoadCSVBytes("csv.bytes", ""));
    // The stored entries are scrambled.
    auto raw = ZipHelper::ExtractFileToMemory((root / "Assets/AssetBundleRoot/csv.bytes").string(), "CSVUIWindow.csv", "");
    EXPECT_NE(Text(raw), kWindows);
}

TEST_F(ResourceMgrTest, PreloadHandsEveryTableItsTextAndMissingOnesLogOnFirstUse) {
    CsvManager::PreloadAssets();
    // The counter covers missing tables too, so it reaches CSV_COUNT although just one table was
    // found.
    EXPECT_EQ(CsvManager::PreloadedCSVs, CsvManager::CSV_COUNT);
    // The test archive holds the window table alone.
    EXPECT_EQ(CsvManager::MissingCSVs.size(), size_t(CsvManager::CSV_COUNT - 1));
    // One error for each missing table and no other error so far. This count has to come before
    // CSVSkinConfig is used below, because that first use logs an error of its own.
    EXPECT_EQ(game.log().Count(engine::LogLevel::Error), size_t(CsvManager::CSV_COUNT - 1));
    EXPECT_TRUE(game.log().ContainsSubstring("has no CSVSkinConfig.csv"));
    std::string path;
    EXPECT_TRUE(CSVUIWindow::Instance().GetLoadPath(1, path));
    EXPECT_EQ(path, "Assets/UI/Main.prefab");
    EXPECT_EQ(CSVSkinConfig::Instance().Count(), 0);
    EXPECT_TRUE(game.log().Contains(engine::LogLevel::Error,
                                    "_asset is null in InitCSV, the reason may be that CsvManager doesn't contain CSVSkinConfig"));
}

TEST_F(ResourceMgrTest, AddressesWithBackSlashesAndHandles) {
    WriteText(root / "Assets" / "Data" / "note.txt", "note");
    auto& rm = ResourceMgr::Instance();
    auto* a = rm.SyncLoadAsset<engine::TextAsset>("Assets\\Data\\note.txt");
    auto* b = rm.SyncLoadAsset<engine::TextAsset>("Assets/Data/note.txt");
    ASSERT_NE(a, nullptr);
    // Both spellings of the address lead to the same asset object, yet each load takes its own
    // reference.
    EXPECT_EQ(a, b);
    AssetLoadHandle h;
    EXPECT_EQ(rm.SyncLoadAsset<engine::TextAsset>("Assets\\Data\\note.txt", h), a);
    // Two plain loads and one through the handle make 3. The releases below then take the count
    // through 2, 2, 1 and 0, the second ReleaseHandle changing nothing.
    EXPECT_EQ(engine::AssetDatabase::RefCount<engine::TextAsset>("Assets/Data/note.txt"), 3);
    rm.ReleaseHandle(h);
    rm.ReleaseHandle(h); // already released: nothing
    rm.Release(a);
    rm.Release(b);
    EXPECT_EQ(engine::AssetDatabase::RefCount<engine::TextAsset>("Assets/Data/note.txt"), 0);
}

TEST_F(ResourceMgrTest, InstancesAreTrackedAndReleasedOnce) {
    WriteText(root / "Assets" / "Prefab" / "Box.prefab", R"({"name": "Box", "children": [{"name": "Lid"}]})");
    auto& rm = ResourceMgr::Instance();
    auto* parent = engine::GameObject::Create("Parent");
    engine::GameObject* box = rm.SyncInstantiatePrefab("Assets\\Prefab\\Box.prefab", parent->transform());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->transform()->parent(), parent->transform());
    EXPECT_NE(box->transform()->Find("Lid"), nullptr);
    EXPECT_TRUE(engine::AssetDatabase::IsInstance(box));
    engine::GameObject* window = rm.SyncLoadWindowInstance("Assets/Prefab/Box.prefab");
    ASSERT_NE(window, nullptr);
    // A window instance is created without a parent, unlike the box above.
    EXPECT_EQ(window->transform()->parent(), nullptr);
    rm.ReleaseInstanceObject(box);
    rm.ReleaseInstanceObject(window);
    rm.ReleaseInstanceObject(nullptr);
    // Held() is read after a frame has run; it being empty shows that both instances gave up their
    // hold on the prefab and that releasing null did no harm.
    game.Frame();
    EXPECT_TRUE(engine::AssetDatabase::Held().empty());
}

TEST_F(ResourceMgrTest, PlainBundlesOpenOnceAndTextBundlesReadBothKinds) {
    WriteText(game.dataDir() / "b" / "Config" / "A.txt", "bundle text");
    // With -C the archive stores the member as Config/A.txt, which is exactly the name the loads
    // below ask for.
    Shell("tar cf " + Quoted(game.dataDir() / "texts.bundle") + " -C " + Quoted(game.dataDir() / "b") + " Config");
    const std::string bundlePath = (game.dataDir() / "texts.bundle").string();
    auto& rm = ResourceMgr::Instance();
    BundleData* first = rm.GetAssetbundleData(bundlePath);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(rm.GetAssetbundleData(bundlePath), first);
    auto text = rm.LoadTextAsset(bundlePath, "Config/A.txt");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "bundle text");
    EXPECT_EQ(rm.LoadTextAsset(bundlePath, "Config/B.txt"), nullptr);
    EXPECT_TRUE(game.log().Contains(engine::LogLevel::Error, "no asset name:Config/B.txt"));
    EXPECT_EQ(rm.GetAssetbundleData((game.dataDir() / "none.bundle").string()), nullptr);
    EXPECT_TRUE(game.log().Contains(engine::LogLevel::Error, "no assetbunle path:" + (game.dataDir() / "none.bundle").string()));
    // The same request succeeded above, so the null result comes from this switch alone.
    rm.isAssetBundleMode = false;
    EXPECT_EQ(rm.LoadTextAsset(bundlePath, "Config/A.txt"), nullptr);

    // The last argument picks the reader: false for the tar bundle, true for the zip archive.
    BuildBundle::TextBundle fromBundle(nullptr, bundlePath, false);
    EXPECT_EQ(Text(fromBundle.LoadBytes("Config/A.txt")), "bundle text");
    BuildBundle::TextBundle fromZip(nullptr, (root / "Assets/AssetBundleRoot/csv.bytes").string(), true);
    // TextBundle hands back zip entries as stored, so the caller has to run Decrypt, whereas
    // LoadCSVBytes returns the text already unscrambled.
    auto scrambled = fromZip.LoadBytes("Odd.csv");
    ASSERT_TRUE(scrambled);
    ZipHelper::Decrypt(*scrambled, static_cast<int>(scrambled->size()));
    EXPECT_EQ(Text(scrambled), "12345");
    fromZip.Unload(true);
    EXPECT_EQ(fromZip._zipFile, nullptr);
}
} // namespace
