#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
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

TEST_F(SaveWriterTest, AFramesSavesReachTheDiskOnceAtItsEnd) {
    EXPECT_EQ(MoneyOnDisk(), 0);
    auto* pad = engine::GameObject::Create("Pad")->AddComponent<TenCoins>();
    int seenInFrame = -1, onDiskInFrame = -1;
    pad->after = [&] {
        seenInFrame = FileUtils::GetJsonFileData("PlayerInfo", ".bin").value().value("CurMoney", -1);
        onDiskInFrame = MoneyOnDisk();
    };
    const uint64_t before = SaveWriter::flushedFiles();
    game.Frame();
    EXPECT_EQ(seenInFrame, 1000) << "reads in the frame see the saves made in it";
    EXPECT_EQ(onDiskInFrame, 0) << "nothing written before the frame's end";
    EXPECT_EQ(MoneyOnDisk(), 1000);
    EXPECT_EQ(SaveWriter::flushedFiles() - before, 2u) << "PlayerInfo and Ability, once each";
    EXPECT_EQ(SaveWriter::PendingCount(), 0u);
}

TEST_F(SaveWriterTest, AKillMidFrameLosesOnlyThatFramesCoins) {
    auto* pad = engine::GameObject::Create("Pad")->AddComponent<TenCoins>();
    game.Frame(); // 1000 saved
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
