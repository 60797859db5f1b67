/*
 * Starts the real game executable through a shell and judges it by its combined output and exit
 * status. Run works inside a fresh temporary folder, so relative paths in the arguments resolve
 * there and leftover files can be checked. One test walks a table of refused values, telling parse
 * errors from boot errors by status; the other expects accepted values to run and save.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sys/wait.h>

#include "game/assets/ArchiveTestSupport.h"

namespace {
namespace fs = std::filesystem;
using poptown::test::Quoted;
using poptown::test::Shell;
using poptown::test::WriteText;

// The game's own command line: each refused value gives one line in plain words and a non-zero exit,
// before anything is started or written.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("poptown-cli-test-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Output (both streams) and exit status of the game with these arguments.
    std::pair<std::string, int> Run(const std::string& args) {
        // The echo stands outside the subshell, so it reports the game's status even when the game
        // fails; because of the &&, a failed cd is reported in its place.
        const std::string out = Shell("(cd " + Quoted(dir) + " && ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy " +
                                      Quoted(POPTOWN_GAME) + " --headless --quiet " + args + ") 2>&1; echo \"rc=$?\"");
        // The last rc= is the echoed one even if the game prints the same text: output "oops",
        // newline, "rc=1" splits into the text before rc= and the number 1, with stoi stopping at
        // the final newline.
        const size_t at = out.rfind("rc=");
        return {out.substr(0, at), std::stoi(out.substr(at + 3))};
    }
    fs::path dir;
};

TEST_F(CommandLineTest, RefusedValuesSayWhatIsWanted) {
    fs::create_directories(dir / "empty-content");
    // The bytes open like a zip but break off at once, so the command line accepts the folder and
    // the refusal comes later, from the boot.
    WriteText(dir / "cut" / "Assets" / "AssetBundleRoot" / "csv.bytes", "PK\x03\x04 cut");
    WriteText(dir / "file", "x");
    const struct {
        std::string args;
        std::string says;
        bool atParse; // refused by the command line itself (CLI's exit status), else by the boot
    } cases[] = {
        {"--seconds nan", "--seconds: must be a number of seconds of at least 0, not \"nan\"", true},
        {"--seconds inf", "--seconds: must be a number of seconds of at least 0, not \"inf\"", true},
        {"--seconds -1", "--seconds: must be a number of seconds of at least 0", true},
        {"--levels 0", "--levels: must be a whole number of at least 1, not \"0\"", true},
        {"--levels 99999999999", "--levels: must be a whole number of at least 1", true},
        {"--frames 1.5", "--frames: must be a whole number of at least 0", true},
        {"--calendar 2026-02-29", "--calendar: must be a day as YYYY-MM-DD from 1970-01-01 to 2037-12-31, not \"2026-02-29\"", true},
        {"--calendar 2038-01-01", "--calendar: must be a day as YYYY-MM-DD", true},
        {"--calendar 2026-1-1", "--calendar: must be a day as YYYY-MM-DD", true},
        {"--data-dir ''", "--data-dir: must not be empty", true},
        {"--record ''", "--record: must not be empty", true},
        {"--screenshot ''", "--screenshot: must not be empty", true},
        {"--content /nonexistent", "--content: no such folder: /nonexistent", true},
        {"--content empty-content", "--content: the folder empty-content holds no configuration archive", true},
        {"--show-window NOPE", "--show-window: no such window: \"NOPE\" (one of MAIN,", true},
        {"--data-dir file", "poptown: the data folder file is a file, not a folder; nothing can be saved; the game cannot start",
         false},
        {"--content cut --data-dir data",
         "poptown: cannot open the configuration archive Assets/AssetBundleRoot/csv.bytes: Not a zip archive (10 of 10 "
         "tables missing); the game cannot start",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const auto [out, rc] = Run(c.args);
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        EXPECT_NE(rc, 0);
        // Status 1 is kept for boot refusals: "--seconds nan" must exit with something other than
        // 0 or 1, the cut archive with exactly 1.
        EXPECT_EQ(rc == 1, !c.atParse) << rc; // the command line exits with its own status
    }
    // The cut case names data as its data folder, so this catches a folder created before the
    // archive was found unreadable.
    EXPECT_FALSE(fs::exists(dir / "data")); // nothing saved by a game that did not start
}

TEST_F(CommandLineTest, GoodValuesStillRun) {
    // 2024 is a leap year, so this 29 February is accepted where the table above refuses the one
    // in 2026.
    const auto [out, rc] = Run("--frames 2 --seconds 0.5 --data-dir data --show-window CONFIG --calendar 2024-02-29");
    EXPECT_EQ(rc, 0) << out;
    EXPECT_TRUE(fs::exists(dir / "data" / "Save" / "PlayerInfo.bin"));
}

} // namespace
