#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/player/PlayerSystem.h"
#include "game/save/FileUtils.h"
#include "game/save/PlayerData.h"
#include "game/save/SaveWriter.h"
#include "game/save/TableFixtures.h"
#include "game/tables/CSVAbilityLevel.h"
#include "support/GameHarness.h"

namespace {

int MoneyOnDisk() {
    // Read around the writer: what a restart would find.
    std::string text;
    std::ifstream in(FileUtils::FilePath("PlayerInfo", ".bin"), std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
    auto json = FileUtils::DecodeFileText(text);
    return json ? json->value("CurMoney", -1) : -1;
}

// Ten coins in one frame, as a pad moves them; `after` runs in the same frame after the coins.
class TenCoins : public engine::Behaviour {
public:
    std::function<void()> after;
    void Update() override {
        for (int i = 0; i < 10; ++i) PlayerSystem::Instance().OnChangeMoney(100);
        if (after) after();
        after = nullptr;
    }
};

class SaveWriterTest : public ::testing::Test {
protected:
    SaveWriterTest() {
        FeedTable<CSVAbilityLevel>(kAbilityColumns, kAbilityRows);
        PlayerData::Instance().Init();
        for (int kind = 1; kind <= 5; ++kind) PlayerData::Instance().GetPlayerAbility(kind);
        PlayerData::Instance().SavePlayerFile(); // outside a frame: on disk at once
    }
    poptown::test::GameHarness game;
};
} // namespace

TEST_F(SaveWriterTest, AFramesSavesReachTheDiskOnceAfterItsEnd) {
    EXPECT_EQ(MoneyOnDisk(), 0);
    auto* pad = engine::GameObject::Create("Pad")->AddComponent<TenCoins>();
    int seenInFrame = -1, onDiskInFrame = -1;
    pad->after = [&] {
        seenInFrame = FileUtils::GetJsonFileData("PlayerInfo", ".bin").value().value("CurMoney", -1);
        onDiskInFrame = MoneyOnDisk();
    };
    const uint64_t written = SaveWriter::flushedFiles(), unchanged = SaveWriter::unchangedFiles();
    game.Frame();
    EXPECT_EQ(seenInFrame, 1000) << "reads in the frame see the saves made in it";
    EXPECT_EQ(onDiskInFrame, 0) << "nothing written before the frame's end";
    EXPECT_EQ(FileUtils::GetJsonFileData("PlayerInfo", ".bin").value().value("CurMoney", -1), 1000)
        << "reads after the frame see it while the writer works";
    SaveWriter::Flush();
    EXPECT_EQ(MoneyOnDisk(), 1000);
    EXPECT_EQ(SaveWriter::flushedFiles() - written, 1u) << "PlayerInfo once";
    EXPECT_EQ(SaveWriter::unchangedFiles() - unchanged, 1u) << "Ability saved with the same bytes is not rewritten";
    EXPECT_EQ(SaveWriter::PendingCount(), 0u);
}

TEST_F(SaveWriterTest, AKillMidFrameLosesOnlyWhatWasNotWritten) {
    auto* pad = engine::GameObject::Create("Pad")->AddComponent<TenCoins>();
    game.Frame();
    SaveWriter::Flush(); // 1000 on disk
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        pad->after = [] { ::raise(SIGKILL); }; // ten more coins moved, then the process dies
        game.Frame();
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(MoneyOnDisk(), 1000);
    auto ability = FileUtils::GetJsonFileData("Ability", ".bin");
    EXPECT_TRUE(ability) << "every file whole";
}

// Frames of coins and then the end, without asking for a flush: what was saved is on disk.
TEST_F(SaveWriterTest, QuittingWritesEverythingSaved) {
    struct Case {
        const char* name;
        void (*quit)();
    };
    const Case cases[] = {
        {"the runtime torn down (the app closing)", [] {
             engine::Runtime::Reset(nullptr);
             ::_exit(0);
         }},
        {"the process exiting", [] { std::exit(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int start = MoneyOnDisk();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            engine::GameObject::Create("Pad")->AddComponent<TenCoins>();
            for (int i = 0; i < 5; ++i) game.Frame();
            c.quit();
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(MoneyOnDisk(), start + 5000);
        PlayerData::Instance().Init(); // the next case starts from the file
    }
}

TEST_F(SaveWriterTest, ASaveOutsideAFrameLandsAfterTheWaitingOnes) {
    auto* pad = engine::GameObject::Create("Pad")->AddComponent<TenCoins>();
    game.Frame(); // 1000 handed to the writer
    pad->after = nullptr;
    PlayerData::Instance().curMoney = 7;
    PlayerData::Instance().SavePlayerFile(); // outside a frame: at once, after the frame's content
    EXPECT_EQ(MoneyOnDisk(), 7);
    EXPECT_EQ(SaveWriter::PendingCount(), 0u);
}

TEST_F(SaveWriterTest, ASceneChangeWaitsForTheWriter) {
    auto* pad = engine::GameObject::Create("Pad")->AddComponent<TenCoins>();
    pad->after = [] { engine::Runtime::Get().LoadScene("Assets/Scenes/Next"); };
    game.Frame();
    EXPECT_EQ(MoneyOnDisk(), 1000) << "on disk when the frame that asked for the load ends";
    EXPECT_EQ(SaveWriter::PendingCount(), 0u);
}

