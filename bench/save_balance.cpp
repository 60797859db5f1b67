// The saves of one balance change: "PlayerInfo" plus every ability's entry of "Ability",
// against a raw write + fsync + rename of the same bytes.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <filesystem>
#include <random>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/save/FileUtils.h"
#include "game/save/PlayerData.h"
#include "game/tables/CSVAbilityLevel.h"
#include "tests/game/save/TableFixtures.h"
#include "SaveFolder.h"

namespace fs = std::filesystem;

namespace {


// Writes a neighbouring file and renames it over the target, so the target name holds either the
// old bytes or the new ones, not a half-written mix. Being in the same folder keeps the rename
// within one file system.
void RawWrite(const fs::path& path, const std::string& bytes, bool sync) {
    const fs::path tmp = path.string() + ".raw";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // This also catches a failed open: writing to descriptor -1 returns -1, which differs from the
    // size.
    if (::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) std::abort();
    // Before the rename, so that the data is pushed to disk before the name points to it.
    if (sync) ::fsync(fd);
    ::close(fd);
    ::rename(tmp.c_str(), path.c_str());
}

// The money changes on each pass, so the saved content does too.
void BM_BalanceChangeSave(benchmark::State& state) {
    SaveFolder folder(123456);
    auto& player = PlayerData::Instance();
    for (auto _ : state) {
        player.curMoney += 100;
        player.SavePlayerFile();
    }
}

// The same saves one file write per ability, as each model saving its own entry would do.
void BM_BalanceChangeSaveOneWritePerAbility(benchmark::State& state) {
    SaveFolder folder(123456);
    auto& player = PlayerData::Instance();
    // With the models moved out of the player, SavePlayerFile no longer finds them, and the loop
    // below saves them one at a time.
    const auto abilities = std::move(player.playerAbilityList);
    for (auto _ : state) {
        player.curMoney += 100;
        player.SavePlayerFile();
        for (const auto& model : abilities) model->SaveFileInfo();
    }
}

// The bytes come from the folder's own two saves and are encoded before the loop, so only file
// work is timed: two writes and two renames per pass, plus two fsyncs when sync is set.
void RawSameBytes(benchmark::State& state, bool sync) {
    SaveFolder folder(123456);
    const fs::path info = FileUtils::FilePath("PlayerInfo", ".bin"), ability = FileUtils::FilePath("Ability", ".bin");
    const std::string infoBytes = FileUtils::EncryptJson(FileUtils::Dump(*FileUtils::GetJsonFileData("PlayerInfo", ".bin")));
    const std::string abilityBytes = FileUtils::EncryptJson(FileUtils::Dump(*FileUtils::GetJsonFileData("Ability", ".bin")));
    for (auto _ : state) {
        RawWrite(info, infoBytes, sync);
        RawWrite(ability, abilityBytes, sync);
    }
}
void BM_RawWriteFsyncRename(benchmark::State& state) { RawSameBytes(state, true); }
void BM_RawWriteRenameNoFsync(benchmark::State& state) { RawSameBytes(state, false); }

// The codec alone: decode and re-encode both files, no disk.
void BM_CodecOnly(benchmark::State& state) {
    SaveFolder folder(123456);
    const std::string info = FileUtils::EncryptJson(FileUtils::Dump(*FileUtils::GetJsonFileData("PlayerInfo", ".bin")));
    const std::string ability = FileUtils::EncryptJson(FileUtils::Dump(*FileUtils::GetJsonFileData("Ability", ".bin")));
    for (auto _ : state) {
        // Pointers, because a list of strings would copy both texts on each pass.
        for (const std::string* text : {&info, &ability}) {
            auto json = FileUtils::DecodeFileText(*text);
            benchmark::DoNotOptimize(FileUtils::EncryptJson(FileUtils::Dump(*json)));
        }
    }
}

} // namespace

// Real time, because CPU time leaves out the wait for the disk. The codec benchmark below does no
// disk work and keeps CPU time.
BENCHMARK(BM_BalanceChangeSave)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BalanceChangeSaveOneWritePerAbility)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawWriteFsyncRename)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawWriteRenameNoFsync)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CodecOnly)->Repetitions(5)->ReportAggregatesOnly(true);
