/*
 * Starts the game on save files and folders that are oversized, damaged, unreadable or not files
 * at all, and checks what the player gets and what stays on disk. A test puts something in place,
 * calls Restart to act as a new start, and lets PlayerData::Init load it. Damaged content is moved
 * aside and replaced from the last good copy, or by defaults when there is none. A file that
 * cannot be read is treated differently: it stays where it is and saving over it is refused. The
 * last tests cover leftover temporary files, unusable data folders and the saturating sums.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/SaturatingMath.h"
#include "game/assets/ArchiveTestSupport.h"
#include "game/save/FileUtils.h"
#include "game/save/PlayerData.h"
#include "game/save/TableFixtures.h"
#include "game/tables/CSVAbilityLevel.h"
#include "support/GameHarness.h"

namespace fs = std::filesystem;
using Json = FileUtils::Json;

namespace {

using poptown::test::ReadText;
using poptown::test::WriteText;

std::string Nested(int depth, const std::string& inner) {
    // Nested(2, "1") gives [[1]].
    return std::string(size_t(depth), '[') + inner + std::string(size_t(depth), ']');
}

// `extra` goes in front of the known keys and has to end with its own comma. The skin is fixed at
// 2, unlike the default of 1, so a fallback to defaults shows.
std::string PlayerText(const std::string& extra, int money = 5, int level = 3) {
    return "{" + extra + "\"CurMoney\":" + std::to_string(money) + ",\"CurSkinID\":2,\"nMaxLevelID\":" +
           std::to_string(level) + "}";
}

// The names in Save/, sorted.
std::vector<std::string> SaveFolder() {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(FileUtils::filePathRoot())) names.push_back(e.path().filename().string());
    // Sorted because directory iteration has no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

class HostileSaveTest : public ::testing::Test {
protected:
    void SetUp() override { Restart(); }
    // A new start of the game on the files that are there.
    void Restart() {
        // The order matters: the reset comes before the table is fed, and the log is cleared last,
        // so that a test counts only what its own start logs. Instances fetched before a restart
        // must be fetched again.
        engine::Singletons::ResetAllForTests();
        FeedTable<CSVAbilityLevel>(kAbilityColumns, kAbilityRows);
        game.log().Clear();
    }
    fs::path Player() const { return FileUtils::FilePath("PlayerInfo", ".bin"); }
    // Built from the harness clock, so it matches only while that clock is in the second in which
    // the file was moved.
    std::string Aside() { return "PlayerInfo.bin.damaged-" + std::to_string(game.wallClock().UtcSeconds()); }
    poptown::test::GameHarness game;
};

// Each kind of bad file: the game starts on defaults, the file is kept aside byte for byte, never rewritten.
TEST_F(HostileSaveTest, EachKindOfHostileFileIsKeptAsideAndThePlayerStartsFresh) {
    // The first three cases break the limits on size and depth. The others are well-formed records
    // with values out of range: a level has to be at least 1 and money at least 0.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"larger than the bound", std::string(FileUtils::maxFileBytes + 1, 'A')},
        {"an extra key nested 100,000 deep", FileUtils::EncryptJson(PlayerText("\"x\":" + Nested(100000, "1") + ","))},
        {"an object nested one level too deep",
         FileUtils::EncryptJson(PlayerText("\"x\":" + Nested(FileUtils::maxDepth, "{}") + ","))},
        {"level 0", FileUtils::EncryptJson(PlayerText("", 5, 0))},
        {"level -1", FileUtils::EncryptJson(PlayerText("", 5, -1))},
        {"level INT_MIN", FileUtils::EncryptJson(PlayerText("", 5, INT_MIN))},
        {"negative money", FileUtils::EncryptJson(PlayerText("", -1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the whole data folder, not just Save/, so that a case does not inherit files
        // from the one before.
        fs::remove_all(game.dataDir());
        // Written before the restart, so that the new start already finds it.
        WriteText(Player(), c.bytes);
        Restart();
        PlayerData& player = PlayerData::Instance();
        player.Init();
        EXPECT_EQ(player.curMoney, 0);
        EXPECT_EQ(player.nMaxLevelID, 1);
        EXPECT_EQ(SaveFolder(), (std::vector<std::string>{"PlayerInfo.bin", Aside()}));
        EXPECT_EQ(ReadText(FileUtils::filePathRoot() / Aside()), c.bytes);
        // Skin 1 shows that nothing of the bad record was taken over, as PlayerText writes 2.
        EXPECT_EQ(FileUtils::Dump(*FileUtils::GetJsonFileData("PlayerInfo", ".bin")),
                  R"({"CurMoney":0,"CurSkinID":1,"nMaxLevelID":1})");
    }
}

TEST_F(HostileSaveTest, NestingWithinTheBoundAndRepeatedKeysAreKeptOnRewrite) {
    // The surrounding object is a level too: maxDepth - 1 arrays inside it make exactly maxDepth.
    const std::string deep = Nested(FileUtils::maxDepth - 1, "7");
    // Passed as text, since a Json object could not hold CurMoney twice.
    FileUtils::WriteJsonFile(PlayerText("\"x\":" + deep + ",\"CurMoney\":1,"), "PlayerInfo", ".bin");
    PlayerData& player = PlayerData::Instance();
    player.Init();
    EXPECT_EQ(player.curMoney, 5); // the last value of a repeated key, in the first key's place
    player.SavePlayerFile();
    // CurMoney stays at its first place, behind x, but holds the later value 5.
    EXPECT_EQ(FileUtils::Dump(*FileUtils::GetJsonFileData("PlayerInfo", ".bin")),
              "{\"x\":" + deep + ",\"CurMoney\":5,\"CurSkinID\":2,\"nMaxLevelID\":3}");
}

TEST_F(HostileSaveTest, ManyKeysLoadInFileOrder) {
    // 40,000 keys: the ordered map's own insertion takes most of a minute.
    std::string extra;
    // Counts down, so file order differs from both numeric and alphabetical order. The ordered map
    // scans its existing keys on each insertion, which for 40,000 keys comes to about 800 million
    // comparisons.
    for (int i = 40000; i > 0; --i) extra += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    FileUtils::WriteJsonFile(PlayerText(extra), "PlayerInfo", ".bin");
    PlayerData& player = PlayerData::Instance();
    player.Init();
    EXPECT_EQ(player.curMoney, 5);
    player.curMoney = 6;
    player.SavePlayerFile();
    const Json back = *FileUtils::GetJsonFileData("PlayerInfo", ".bin");
    // The underlying container gives access by position, which the order checks need.
    const auto& members = back.get_ref<const Json::object_t&>();
    // The 40,000 extra keys and the three of the player record.
    ASSERT_EQ(members.size(), 40003u);
    EXPECT_EQ(members.begin()->first, "k40000");
    EXPECT_EQ((members.begin() + 39999)->first, "k1");
    EXPECT_EQ(back["CurMoney"], 6);
}

// Opening a pipe for reading normally waits for a writer, and /dev/zero never reaches an end, so
// the loader has to find out the kind of file before it reads.
TEST_F(HostileSaveTest, PipesAndDevicesInPlaceOfASaveDoNotBlockAndAreMovedAside) {
    fs::create_directories(FileUtils::filePathRoot());
    // Outside Save/, so the cleanup between cases does not remove it.
    const fs::path fifo = game.dataDir() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(Player().c_str(), 0644), 0); }},
        {"a link to a pipe", [&] { fs::create_symlink(fifo, Player()); }},
        {"a link to a device", [&] { fs::create_symlink("/dev/zero", Player()); }},
        {"a folder", [&] { fs::create_directories(Player()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all deletes a link itself and not its target, so the shared pipe survives each
        // round.
        for (const auto& name : SaveFolder()) fs::remove_all(FileUtils::filePathRoot() / name);
        c.make();
        Restart();
        PlayerData::Instance().Init(); // returns: nothing opened blocks
        EXPECT_EQ(PlayerData::Instance().nMaxLevelID, 1);
        EXPECT_EQ(SaveFolder(), (std::vector<std::string>{"PlayerInfo.bin", Aside()}));
        EXPECT_TRUE(game.log().ContainsSubstring("not a regular file"));
        // A new file has taken the place; the defaults were not written through the link.
        EXPECT_TRUE(fs::is_regular_file(Player()));
    }
    EXPECT_TRUE(fs::is_fifo(fifo)); // a link was moved, not what it points at
}

TEST_F(HostileSaveTest, AFileThatCannotBeReadIsLeftInPlaceToldOnceAndNeverOverwritten) {
    // A link loop stands for any read error (also as root, where permissions do not stop a read).
    fs::create_directories(FileUtils::filePathRoot());
    // The relative target is resolved in the link's own folder, so the link points to itself and
    // opening it fails.
    fs::create_symlink("PlayerInfo.bin", Player());
    PlayerData& player = PlayerData::Instance();
    player.Init();
    player.curMoney = 50;
    // Saved twice to show that the refusal holds and that the single error from loading is not
    // repeated.
    player.SavePlayerFile();
    player.SavePlayerFile();
    EXPECT_EQ(player.nMaxLevelID, 1);
    // Looks at the link itself without following it.
    EXPECT_TRUE(fs::is_symlink(Player()));
    EXPECT_EQ(SaveFolder(), (std::vector<std::string>{"PlayerInfo.bin"}));
    EXPECT_EQ(game.log().Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(game.log().ContainsSubstring("cannot read save file " + Player().string()));
    EXPECT_TRUE(FileUtils::IsUnreadable("PlayerInfo", ".bin"));
    // The explicit string selects the text overload. The write is refused because the path is
    // remembered as unreadable.
    EXPECT_FALSE(FileUtils::WriteJsonFile(std::string("{}"), "PlayerInfo", ".bin"));
}

TEST_F(HostileSaveTest, AFileWithoutReadPermissionIsNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    WriteText(Player(), FileUtils::EncryptJson(PlayerText("", 70)));
    fs::permissions(Player(), fs::perms::none);
    Restart();
    PlayerData::Instance().Init();
    PlayerData::Instance().SavePlayerFile();
    // Access is given back only after the save attempt, so that the check below can read the file.
    fs::permissions(Player(), fs::perms::owner_read | fs::perms::owner_write);
    // The 70 is still there; a save from the fresh session would have written 0.
    EXPECT_EQ(FileUtils::Dump(*FileUtils::GetJsonFileData("PlayerInfo", ".bin")), PlayerText("", 70));
}

TEST_F(HostileSaveTest, ADamagedFileIsReplacedFromTheCopyKeptAtTheLastStart) {
    FileUtils::WriteJsonFile(PlayerText("\"Extra\":1,", 420, 9), "PlayerInfo", ".bin");
    PlayerData::Instance().Init(); // this start keeps the copy
    const fs::path copy = FileUtils::lastGoodRoot() / "PlayerInfo.bin";
    // The copy holds the file as it was at this start, byte for byte.
    EXPECT_EQ(ReadText(copy), ReadText(Player()));
    // From here on the file says 500 and the copy 420, so the loop below can tell which of the two
    // was used.
    PlayerData::Instance().curMoney = 500; // progress of this session, not in the copy
    PlayerData::Instance().SavePlayerFile();

    // The damaged texts are all made here from the intact file, before the loop overwrites it.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a character outside Base64", [&] {
             std::string b = ReadText(Player());
             b[3] = '*';
             return b;
         }()},
        {"cut short", ReadText(Player()).substr(0, 10)},
        {"a negative balance", FileUtils::EncryptJson(PlayerText("", -3))},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(Player(), c.bytes);
        Restart();
        PlayerData& player = PlayerData::Instance();
        player.Init();
        EXPECT_EQ(player.curMoney, 420); // one session lost, not everything
        EXPECT_EQ(player.nMaxLevelID, 9);
        // The whole record comes back from the copy, with its unknown key Extra in place.
        EXPECT_EQ(FileUtils::Dump(*FileUtils::GetJsonFileData("PlayerInfo", ".bin")), PlayerText("\"Extra\":1,", 420, 9));
        // The suffixes run empty, -1, -2: n is raised before the second part is evaluated, so the
        // second round has n = 2 and gives -1.
        const std::string aside = Aside() + (n++ ? "-" + std::to_string(n - 1) : "");
        EXPECT_EQ(ReadText(FileUtils::filePathRoot() / aside), c.bytes);
        EXPECT_TRUE(game.log().ContainsSubstring("restored from its last good copy"));
    }

    // A damaged copy too: defaults, and both damaged files stay as they are.
    WriteText(copy, "junk");
    WriteText(Player(), "junk too");
    Restart();
    PlayerData::Instance().Init();
    EXPECT_EQ(PlayerData::Instance().curMoney, 0);
    // The damaged copy is not overwritten with the defaults.
    EXPECT_EQ(ReadText(copy), "junk");
    EXPECT_TRUE(game.log().ContainsSubstring("is damaged too"));
}

TEST_F(HostileSaveTest, TemporaryFilesOfCutWritesGoAtTheNextStartOnlyWhenTheirWriterIsGone) {
    // This process is running, so its temporary file counts as still in use. The ids around
    // 999999999 are above the largest process id Linux gives out.
    const std::string own = "PlayerInfo.bin.tmp-" + std::to_string(::getpid());
    for (const std::string name : {"PlayerInfo.bin.tmp-999999999", "Ability.bin.tmp-999999998", own.c_str(),
                                   "Notes.tmp-abc", "PlayerInfo.bin"})
        WriteText(FileUtils::filePathRoot() / name, "x");
    WriteText(FileUtils::lastGoodRoot() / "SkinInfo.bin.tmp-999999997", "x");
    WriteText(FileUtils::filePathRoot() / ".probe-999999996", "");
    WriteText(game.dataDir() / "prefs.json.tmp-999999995", "{");
    const fs::path ownSpares = game.dataDir() / (".spare-" + std::to_string(::getpid()));
    for (const fs::path& spare : {game.dataDir() / ".spare-999999994" / "Save" / "PlayerInfo.bin", ownSpares / "Save" / "Ability.bin"}) {
        fs::create_directories(spare.parent_path());
        WriteText(spare, "x");
    }
    // Two files in Save/, one beside the good copies, the probe, the preferences file and one
    // spare folder, which counts once. Notes.tmp-abc stays because its ending is not a process id.
    EXPECT_EQ(FileUtils::RemoveLeftoverTempFiles(), 6);
    EXPECT_FALSE(fs::exists(game.dataDir() / "prefs.json.tmp-999999995"));
    EXPECT_FALSE(fs::exists(game.dataDir() / ".spare-999999994"));
    EXPECT_TRUE(fs::exists(ownSpares / "Save" / "Ability.bin"));
    EXPECT_EQ(SaveFolder(), (std::vector<std::string>{"Notes.tmp-abc", "PlayerInfo.bin", own}));
    EXPECT_TRUE(fs::is_empty(FileUtils::lastGoodRoot()));
}

TEST_F(HostileSaveTest, ADataFolderThatCannotHoldSavesIsSaidInOneSentence) {
    EXPECT_EQ(FileUtils::CheckDataFolder(), std::nullopt);
    // is_empty throws for a missing folder, so this also proves that the check left Save/ in
    // place.
    EXPECT_TRUE(fs::is_empty(FileUtils::filePathRoot())); // the probe is gone

    fs::remove_all(game.dataDir());
    // A plain file now stands where the data folder should be.
    WriteText(game.dataDir(), "a file");
    auto why = FileUtils::CheckDataFolder();
    ASSERT_TRUE(why);
    EXPECT_EQ(*why, "the data folder " + game.dataDir().string() + " is a file, not a folder; nothing can be saved");

    fs::remove(game.dataDir());
    // Here the data folder can be made, but the name of the save folder is taken by a file.
    WriteText(FileUtils::filePathRoot(), "a file");
    why = FileUtils::CheckDataFolder();
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("the save folder " + FileUtils::filePathRoot().string() + " cannot be made"), std::string::npos);
}

TEST_F(HostileSaveTest, AReadOnlyDataFolderIsSaidInOneSentence) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    fs::create_directories(game.dataDir());
    // Read and execute without write: the folder can be entered, but nothing can be created in it.
    fs::permissions(game.dataDir(), fs::perms::owner_read | fs::perms::owner_exec);
    const auto why = FileUtils::CheckDataFolder();
    // Restored before the assertions, because a failing ASSERT leaves the test at once and the
    // folder would stay read-only.
    fs::permissions(game.dataDir(), fs::perms::owner_all);
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("nothing can be saved"), std::string::npos);
}

TEST(SaturatingMath, SumsStopAtTheLimits) {
    EXPECT_EQ(engine::SaturatingAdd(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(engine::SaturatingAdd(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(engine::SaturatingAdd(2, 3), 5);
    // The exact result would be 2^63, one more than INT64_MAX.
    EXPECT_EQ(engine::SaturatingSub(int64_t{0}, INT64_MIN), INT64_MAX);
    EXPECT_EQ(engine::SaturatingSub(INT64_MIN, int64_t{1}), INT64_MIN);
    // A plain cut to 32 bits would turn 2^40 into 0 instead of the limit.
    EXPECT_EQ(engine::ClampToInt(int64_t{1} << 40), INT_MAX);
}

} // namespace
