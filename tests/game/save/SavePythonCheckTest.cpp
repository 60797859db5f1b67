/*
 * Checks the save format against a second implementation by running a Python script on real save
 * files, once in each direction. One test lets the game write and compares the script's decoded
 * text; the other lets the script encode a file and has the game load it. Both go through the
 * shell, so paths, key and JSON are quoted first.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "game/save/FileUtils.h"
#include "game/save/PlayerData.h"
#include "support/GameHarness.h"

namespace fs = std::filesystem;

namespace {

// Wraps the text in single quotes for the shell. A quote inside closes the string, adds an escaped
// quote and reopens it, so it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs the standard-library reader of the save format; its stdout, or none when it failed.
std::optional<std::string> RunChecker(const std::string& args) {
    const fs::path script = fs::path(__FILE__).parent_path() / "save_codec_check.py";
    // Standard error is merged into the output, so a Python traceback shows up in the failure
    // message.
    const std::string command = "python3 " + Quote(script.string()) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    std::array<char, 4096> buffer;
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    // pclose waits for the script and returns its status, so a script that printed text but exited
    // with an error still counts as failed.
    if (::pclose(pipe) != 0) {
        ADD_FAILURE() << command << "\n" << out;
        return std::nullopt;
    }
    return out;
}

class SavePythonCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so machines without Python report
        // a skip and not a failure.
        if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    }
    poptown::test::GameHarness game;
};

TEST_F(SavePythonCheckTest, PythonReadsWhatTheGameWrites) {
    PlayerData::Instance().Init();
    auto out = RunChecker("decode " + Quote(FileUtils::FilePath("PlayerInfo", ".bin").string()) + " " +
                          Quote(FileUtils::encryptKey));
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, "{\"CurMoney\":0,\"CurSkinID\":1,\"nMaxLevelID\":1}\n");

    FileUtils::Json text;
    text["name"] = "爆米花 🍿 \U0001F600";
    ASSERT_TRUE(FileUtils::WriteJsonFile(text, "Text", ".bin"));
    out = RunChecker("decode " + Quote(FileUtils::FilePath("Text", ".bin").string()) + " " +
                     Quote(FileUtils::encryptKey));
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, FileUtils::Dump(text) + "\n");
}

TEST_F(SavePythonCheckTest, TheGameReadsWhatPythonWrites) {
    // Extra is a key the player record has no field for, and it stands first, so the final
    // comparison also covers unknown keys and key order.
    const std::string json = R"({"Extra":"🍿 ポップ","CurMoney":1234,"CurSkinID":2,"nMaxLevelID":7})";
    fs::create_directories(FileUtils::filePathRoot());
    ASSERT_TRUE(RunChecker("encode " + Quote(FileUtils::FilePath("PlayerInfo", ".bin").string()) + " " +
                           Quote(FileUtils::encryptKey) + " " + Quote(json)));
    auto& player = PlayerData::Instance();
    player.Init();
    EXPECT_EQ(player.curMoney, 1234);
    EXPECT_EQ(player.curSkinID, 2);
    EXPECT_EQ(player.nMaxLevelID, 7);
    EXPECT_EQ(FileUtils::Dump(*FileUtils::GetJsonFileData("PlayerInfo", ".bin")), json);
}

} // namespace
