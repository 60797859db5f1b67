/*
 * Forks a child that saves player data without pause, kills it with SIGKILL after a random delay,
 * then decodes what is left in the save folder, for 120 rounds. The parent never saves inside the
 * loop, so whatever changes on disk between rounds comes from the children. A pipe tells the
 * parent that the child's first save is finished before the delay starts. The money value carries
 * the round number, which lets the parent check that the file never falls back to an earlier
 * state.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "game/save/FileUtils.h"
#include "game/save/PlayerData.h"
#include "game/save/TableFixtures.h"
#include "game/tables/CSVAbilityLevel.h"
#include "support/GameHarness.h"

namespace fs = std::filesystem;

namespace {

// A child process saves in a loop and is killed at random moments; every save file must still decode.
TEST(SaveCrashTest, KilledWhileSavingEverySaveFileStillDecodes) {
    poptown::test::GameHarness game;
    // A large unknown key makes each write long enough to be cut often; it must survive every rewrite.
    FileUtils::Json seed;
    seed["Notes"] = std::string(16 * 1024, 'n');
    seed["CurMoney"] = 0;
    seed["CurSkinID"] = 1;
    seed["nMaxLevelID"] = 1;
    ASSERT_TRUE(FileUtils::WriteJsonFile(seed, PlayerData::fileName, FileUtils::extension));
    FeedTable<CSVAbilityLevel>(kAbilityColumns, kAbilityRows);
    PlayerData::Instance().Init();
    // All five kinds are requested before the first fork, because the check below expects keys 1
    // to 5 in Ability.bin.
    for (int kind = 1; kind <= 5; ++kind) PlayerData::Instance().GetPlayerAbility(kind);

    const unsigned seedValue = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seedValue));
    std::mt19937 random(seedValue);
    std::uniform_int_distribution<int> delayMicros(0, 6000);

    constexpr int kKills = 120;
    int lastMoney = -1;
    for (int round = 0; round < kKills; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            auto& player = PlayerData::Instance();
            for (int i = 0;; ++i) {
                // Round 2's fourth save stores 2000003, so a later child's values exceed an
                // earlier one's as long as a child makes fewer than a million saves.
                player.curMoney = round * 1000000 + i;
                player.nMaxLevelID = i % 50 + 1;
                player.GetPlayerAbility(i % 5 + 1).OnChangeCurMoney(1);
                player.SavePlayerFile();
                if (i == 0 && ::write(ready[1], "x", 1) != 1) ::_exit(2);
            }
        }
        ::close(ready[1]);
        char c = 0;
        // With the parent's write end closed, a child that dies early gives end of file here
        // instead of blocking the read forever.
        const bool started = ::read(ready[0], &c, 1) == 1; // the child has finished one save
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Asserted only after the kill and waitpid, since a failed ASSERT returns at once and
        // would leave the child running.
        ASSERT_TRUE(started) << "the saving child died on its own";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        for (const auto& entry : fs::directory_iterator(FileUtils::filePathRoot())) {
            if (entry.path().extension() != FileUtils::extension) continue; // temporary files of cut writes
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            std::string why;
            auto json = FileUtils::DecodeFileText(text, &why);
            ASSERT_TRUE(json) << "round " << round << ": " << entry.path().filename() << " " << why;
            if (entry.path().filename() == "Ability.bin") {
                for (const char* kind : {"1", "2", "3", "4", "5"}) ASSERT_TRUE(FileUtils::GetInt(*json, kind));
                continue;
            }
            ASSERT_EQ(entry.path().filename(), "PlayerInfo.bin");
            ASSERT_EQ(json->value("Notes", std::string()).size(), 16u * 1024);
            const auto money = FileUtils::GetInt(*json, "CurMoney");
            ASSERT_TRUE(money);
            ASSERT_GE(*money, lastMoney);
            lastMoney = *money;
        }
    }
    // Integer division recovers the round: 119000042 gives 119, so the last child's save did reach
    // the disk.
    EXPECT_EQ(lastMoney / 1000000, kKills - 1);
    // Temporary files left behind are writes the kill cut short.
    int cut = 0;
    for (const auto& entry : fs::directory_iterator(FileUtils::filePathRoot()))
        cut += entry.path().filename().string().find(".tmp-") != std::string::npos;
    // Recorded rather than asserted, because the number depends on where the random kills land.
    RecordProperty("cut_writes", cut);
}

} // namespace
