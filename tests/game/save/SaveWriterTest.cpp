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

// Runs `child` in a forked process, which it ends, and returns the wait status (-1 when the fork failed).
int StatusOfChild(const std::function<void()>& child) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        child();
        ::_exit(3);
    }
    int status = -1;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return status;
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
        const int status = StatusOfChild([&] {
            engine::GameObject::Create("Pad")->AddComponent<TenCoins>();
            for (int i = 0; i < 5; ++i) game.Frame();
            c.quit();
        });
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

// The writer starts on a scene load's saves at once, without its window, and the new scene's first
// frame finds them on disk.
TEST_F(SaveWriterTest, ASceneChangeWaitsForTheWriter) {
    SaveWriter::SetBatchWindow(std::chrono::minutes(1));
    auto* pad = engine::GameObject::Create("Pad")->AddComponent<TenCoins>();
    game.Frame();
    SaveWriter::Flush(); // a batch: the window starts
    pad->after = [] { engine::Runtime::Get().LoadScene("Assets/Scenes/Next"); };
    game.Frame(); // ten coins more, and the load
    ASSERT_TRUE(engine::Runtime::Get().loadingScene());
    for (int i = 0; i < 500 && MoneyOnDisk() != 2000; ++i) ::usleep(2000);
    EXPECT_EQ(MoneyOnDisk(), 2000) << "written during the load, not after the window";
    while (engine::Runtime::Get().loadingScene()) game.Frame(); // the pad's last frame: ten more
    EXPECT_EQ(MoneyOnDisk(), 3000) << "on disk when the load's last frame ends";
    EXPECT_EQ(SaveWriter::PendingCount(), 0u);
    SaveWriter::SetBatchWindow(SaveWriter::kBatchWindow);
}


// A save asked for frame after frame runs once per gathering of the writer, not once per call; the
// file reads newest at any time, and a plain save of the same file in between keeps the order.
TEST_F(SaveWriterTest, ASaveAskedForEveryFrameRunsOncePerGathering) {
    struct Counter : engine::Behaviour {
        int asked = 0, ran = 0;
        void Update() override {
            const int value = ++asked;
            SaveWriter::WriteSoon("Counter", {FileUtils::FilePath("Counter", ".bin")}, [this, value] {
                ++ran;
                FileUtils::WriteJsonFile(FileUtils::Json{{"n", value}}, "Counter", ".bin");
            });
        }
    };
    auto* counter = engine::GameObject::Create("Counter")->AddComponent<Counter>();
    game.Frame(200); // far quicker than a gathering: the writer takes one batch at most meanwhile
    EXPECT_LE(counter->ran, 3) << counter->asked << " asked";
    EXPECT_GE(SaveWriter::PendingCount(), 1u);
    EXPECT_EQ(FileUtils::GetJsonFileData("Counter", ".bin").value().value("n", -1), 200) << "a read runs it first";
    counter->SetEnabled(false);
    auto* pad = engine::GameObject::Create("Pad")->AddComponent<TenCoins>();
    pad->after = [] {
        PlayerData::Instance().curMoney = 5;
        PlayerData::Instance().SavePlayerFile(); // after the waiting coins' save, so it wins
    };
    game.Frame();
    SaveWriter::Flush();
    EXPECT_EQ(MoneyOnDisk(), 5);
    EXPECT_EQ(SaveWriter::PendingCount(), 0u);
}

// The boot's saves go to the writer instead of being written before the first frame.
TEST_F(SaveWriterTest, TheBootsSavesAreQueuedYetReadAndKeptWhole) {
    struct Case {
        const char* name;
        void (*end)(poptown::test::GameHarness&);
        bool written; // the new content must be on disk afterwards
    };
    const Case cases[] = {
        {"quitting before any frame", [](poptown::test::GameHarness&) { std::exit(0); }, true},
        {"the runtime torn down after the first frame",
         [](poptown::test::GameHarness& g) {
             g.Frame();
             engine::Runtime::Reset(nullptr);
             ::_exit(0);
         },
         true},
        {"killed right after the first frame",
         [](poptown::test::GameHarness& g) {
             g.Frame();
             ::raise(SIGKILL);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int start = MoneyOnDisk();
        const int status = StatusOfChild([&] {
            SaveWriter::SetQueueingOutsideFrames(true);
            PlayerData::Instance().curMoney = start + 7;
            PlayerData::Instance().SavePlayerFile(); // the record and the abilities
            const bool readBack =
                FileUtils::GetJsonFileData("PlayerInfo", ".bin").value().value("CurMoney", -1) == start + 7;
            SaveWriter::SetQueueingOutsideFrames(false);
            if (!readBack) ::_exit(4);
            c.end(game);
        });
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 4) << "a read right after the save sees it";
        if (c.written) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            EXPECT_EQ(MoneyOnDisk(), start + 7);
        } else {
            ASSERT_TRUE(WIFSIGNALED(status));
            const int money = MoneyOnDisk();
            EXPECT_TRUE(money == start || money == start + 7) << "whole: the old file or the new one, got " << money;
        }
        EXPECT_TRUE(FileUtils::GetJsonFileData("Ability", ".bin")) << "every file whole";
        PlayerData::Instance().Init(); // the next case starts from the files
    }
}

// Saves made within the writer's window after a batch wait for the window, unless a scene change or
// the end of the game comes first; once the window is over they land without either.
TEST_F(SaveWriterTest, SavesInTheWindowWaitForItOrForASceneChangeOrTheEnd) {
    struct Case {
        const char* name;
        void (*end)(poptown::test::GameHarness&); // after the waiting save; null: stay in the parent
    };
    const Case cases[] = {
        {"the process exiting", [](poptown::test::GameHarness&) { std::exit(0); }},
        {"the runtime torn down", [](poptown::test::GameHarness&) {
             engine::Runtime::Reset(nullptr);
             ::_exit(0);
         }},
        {"a scene change", nullptr}, // last: the load goes on for frames
    };
    SaveWriter::SetBatchWindow(std::chrono::minutes(1));
    auto* pad = engine::GameObject::Create("Pad")->AddComponent<TenCoins>();
    game.Frame();
    SaveWriter::Flush(); // a batch: the window starts
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int start = MoneyOnDisk();
        auto inWindow = [&] {
            pad->after = nullptr;
            game.Frame(); // ten coins more
            ::usleep(200 * 1000); // time enough for a writer that would not wait
            EXPECT_EQ(MoneyOnDisk(), start) << "within the window nothing is written";
        };
        if (!c.end) {
            inWindow();
            pad->after = [] { engine::Runtime::Get().LoadScene("Assets/Scenes/Next"); };
            game.Frame(); // ten more, and the load that writes them all
            while (engine::Runtime::Get().loadingScene()) game.Frame(); // the pad's last frame: ten more
            EXPECT_EQ(MoneyOnDisk(), start + 3000);
            continue;
        }
        const int status = StatusOfChild([&] {
            inWindow();
            if (::testing::Test::HasFailure()) ::_exit(5);
            c.end(game);
        });
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(MoneyOnDisk(), start + 1000);
        PlayerData::Instance().Init(); // the next case starts from the file
    }

    // A short window: the waiting save lands by itself once it is over.
    SaveWriter::SetBatchWindow(std::chrono::milliseconds(300));
    const int start = MoneyOnDisk();
    pad = engine::GameObject::Create("Pad")->AddComponent<TenCoins>(); // in the new scene
    game.Frame();
    pad->SetEnabled(false);
    for (int i = 0; i < 200 && MoneyOnDisk() != start + 1000; ++i) {
        game.Frame(); // frames go on, with no flush among them
        ::usleep(50 * 1000);
    }
    EXPECT_EQ(MoneyOnDisk(), start + 1000);
    SaveWriter::SetBatchWindow(SaveWriter::kBatchWindow);
}
