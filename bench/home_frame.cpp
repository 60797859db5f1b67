// One home frame with 50 coins in flight and 10 coins moved (each saving the player record), with
// the saves written at the frame's end against every save written at once; next to it the raw
// write + fsync + rename of the same two files. Frame times are reported as p50 / p99 counters.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <unistd.h>
#include <vector>

#include "SaveFolder.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/player/MoneyModel.h"
#include "game/player/PlayerSystem.h"
#include "game/save/FileUtils.h"
#include "game/save/PlayerData.h"
#include "game/save/SaveWriter.h"
#include "game/tables/CSVAbilityLevel.h"
#include "tests/game/save/TableFixtures.h"

namespace fs = std::filesystem;

namespace {

// Moves ten coins' worth of balance in its Update, as a pad does over a frame of transfers.
class TenCoins : public engine::Behaviour {
public:
    void Update() override {
        for (int i = 0; i < 10; ++i) PlayerSystem::Instance().OnChangeMoney(i % 2 ? 100 : -100);
    }
};

void Percentiles(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

void HomeFrame(benchmark::State& state, bool deferred) {
    SaveFolder folder;
    engine::ManualClock clock;
    engine::Runtime::Reset(&clock);
    SaveWriter::SetDeferring(deferred);
    engine::GameObject* target = engine::GameObject::Create("Target");
    target->transform()->SetPosition({0, 0, 1000});
    for (int i = 0; i < 50; ++i) {
        engine::GameObject* coin = engine::GameObject::Create("Money");
        coin->transform()->SetPosition({static_cast<float>(i % 10), 0, static_cast<float>(i / 10)});
        auto* m = coin->AddComponent<MoneyModel>();
        m->moveSpeed = 0.0001f; // stays in flight for the whole run
        m->height = 2;
        m->Move(target);
    }
    engine::GameObject::Create("Pad")->AddComponent<TenCoins>();
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        engine::Runtime::Get().Frame(1.0 / 60.0);
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    Percentiles(state, us);
    engine::Runtime::Reset(nullptr);
    SaveWriter::SetDeferring(true);
}
void BM_HomeFrameSavesAtFrameEnd(benchmark::State& state) { HomeFrame(state, true); }
void BM_HomeFrameSavesAtOnce(benchmark::State& state) { HomeFrame(state, false); }

void RawWrite(const fs::path& path, const std::string& bytes) {
    const fs::path tmp = path.string() + ".raw";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) std::abort();
    ::fsync(fd);
    ::close(fd);
    ::rename(tmp.c_str(), path.c_str());
}

// What the end of such a frame writes: PlayerInfo and Ability once, raw.
void BM_RawWriteFsyncRenameBothFiles(benchmark::State& state) {
    SaveFolder folder;
    const fs::path info = FileUtils::FilePath("PlayerInfo", ".bin"), ability = FileUtils::FilePath("Ability", ".bin");
    const std::string a = FileUtils::EncryptJson(FileUtils::Dump(*FileUtils::GetJsonFileData("PlayerInfo", ".bin")));
    const std::string b = FileUtils::EncryptJson(FileUtils::Dump(*FileUtils::GetJsonFileData("Ability", ".bin")));
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        RawWrite(info, a);
        RawWrite(ability, b);
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    Percentiles(state, us);
}

} // namespace

BENCHMARK(BM_HomeFrameSavesAtFrameEnd)->UseRealTime()->Iterations(600);
BENCHMARK(BM_HomeFrameSavesAtOnce)->UseRealTime()->Iterations(300);
BENCHMARK(BM_RawWriteFsyncRenameBothFiles)->UseRealTime()->Iterations(600);
