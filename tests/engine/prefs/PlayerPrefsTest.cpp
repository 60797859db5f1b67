/*
 * Checks that stored preferences outlive a restart, reach prefs.json in the data folder with each
 * change, and give way to the caller's default when a value or the whole file cannot be used.
 * Tests that plant their own file write it first and then call Restart, so the reads that follow
 * reflect the disk and not values held from before.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/GameHarness.h"

using engine::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    poptown::test::GameHarness game;
    fs::path File() const { return game.dataDir() / "prefs.json"; }
    // Parses the file directly, bypassing PlayerPrefs; a missing or malformed file makes parse
    // throw, which fails the test.
    nlohmann::json OnDisk() const {
        std::ifstream in(File());
        return nlohmann::json::parse(in);
    }
    // What a fresh start of the game reads.
    static void Restart() { PlayerPrefs::ResetForTests(); }
};

TEST_F(PlayerPrefsTest, ValuesSurviveARestartAndEachChangeIsOnDisk) {
    EXPECT_FALSE(PlayerPrefs::HasKey("canMusic"));
    EXPECT_EQ(PlayerPrefs::GetInt("canMusic", 1), 1);
    PlayerPrefs::SetInt("canMusic", 0);
    EXPECT_EQ(OnDisk()["canMusic"], 0); // written at once
    PlayerPrefs::SetString("guide", "3");
    PlayerPrefs::SetInt("canSound", -7);
    Restart();
    EXPECT_TRUE(PlayerPrefs::HasKey("canMusic"));
    EXPECT_EQ(PlayerPrefs::GetInt("canMusic", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetString("guide"), "3");
    EXPECT_EQ(PlayerPrefs::GetInt("canSound"), -7);

    PlayerPrefs::DeleteKey("canMusic");
    EXPECT_FALSE(OnDisk().contains("canMusic"));
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("canMusic"));
    EXPECT_TRUE(PlayerPrefs::HasKey("guide"));
    // Only the file remains in the folder: no temporary files are left behind.
    int files = 0;
    // Each regular file adds 1 and a subfolder adds 0, without descending into it.
    for (auto& e : fs::directory_iterator(game.dataDir())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(PlayerPrefsTest, WrongTypesAndOutOfRangeNumbersReadAsTheDefault) {
    // 1.5 must not be cut to 1, and 99999999999 is beyond a 32-bit int (at most 2147483647); "e"
    // is the valid control.
    engine::WriteFileAtomic(File(), R"({"a": "text", "b": 1.5, "c": 99999999999, "d": 5, "e": 7})");
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("a", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetInt("b", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetInt("c", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetString("d", "x"), "x");
    EXPECT_EQ(PlayerPrefs::GetInt("e"), 7);
    // A value of the wrong type still counts as present.
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
}

TEST_F(PlayerPrefsTest, UnreadableFileStartsFromDefaultsAndIsLeftUntilAChange) {
    engine::WriteFileAtomic(File(), "{ not json");
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("canVibra", 1), 1);
    EXPECT_TRUE(game.log().ContainsSubstring("preferences unreadable"));
    {
        // The inner scope closes the stream before SetInt rewrites the file, since an open handle
        // can block that on Windows.
        std::ifstream in(File());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{ not json");
    }
    PlayerPrefs::SetInt("canVibra", 0);
    EXPECT_EQ(OnDisk()["canVibra"], 0);
}

TEST_F(PlayerPrefsTest, AnotherDataFolderHasItsOwnPreferences) {
    PlayerPrefs::SetInt("canSound", 0);
    const fs::path other = game.dataDir() / "other";
    engine::Application::SetPersistentDataPath(other);
    // No Restart here: changing the path alone must switch the values.
    EXPECT_FALSE(PlayerPrefs::HasKey("canSound"));
    PlayerPrefs::SetInt("canSound", 1);
    engine::Application::SetPersistentDataPath(game.dataDir());
    EXPECT_EQ(PlayerPrefs::GetInt("canSound"), 0);
    EXPECT_TRUE(fs::exists(other / "prefs.json"));
}

TEST_F(PlayerPrefsTest, TextThatIsNotUtf8IsStoredWithoutThrowing) {
    // The literal is split because "\xffb" would be read as one hex escape; byte 0xFF never occurs
    // in valid UTF-8.
    EXPECT_NO_THROW(PlayerPrefs::SetString("name", std::string("a\xff" "b")));
    Restart();
    EXPECT_TRUE(PlayerPrefs::HasKey("name"));
}

} // namespace
