// A whole runner level in the shipped content, booted from the entry object and run headless with
// the manual clock: level game time per real second (the x_realtime counter).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "BootedGame.h"
#include "engine/app/EngineRegistration.h"
#include "engine/app/Platform.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/ComponentRegistry.h"
#include "game/boot/GameBoot.h"
#include "game/player/PlayerSystem.h"
#include "game/runner/LevelSystem.h"
#include "game/save/PlayerData.h"

namespace {
namespace fs = std::filesystem;

// Each iteration boots a game, plays one level and tears everything down again. Boot and teardown
// run with the timer paused, so the result is the cost of play alone.
void BM_PlayLevel(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    // The random suffix keeps benchmark processes that run side by side out of each other's
    // folder.
    const fs::path data = fs::temp_directory_path() / ("poptown-bench-level-" + std::to_string(std::random_device{}()));
    fs::create_directories(data);
    double gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::HeadlessPlatform platform;
        BootGame(platform, data, static_cast<int>(state.range(0)));
        // One frame, advanced by the platform's clock and not by real time.
        auto frame = [&] { engine::Runtime::Get().Frame(platform.NextFrame()); };
        while (!LevelSystem::Instance) frame();
        LevelSystem* level = LevelSystem::Instance.get();
        state.ResumeTiming();

        const double start = engine::Time::timeAsDouble();
        level->InGaming();
        PlayerSystem::Instance().canControl = true;
        // The limit is 300 game seconds, not wall seconds, so a level that never reaches SUCCESS
        // still ends.
        while (level->curState != LevelSystem::ELEVELSTATE::SUCCESS && engine::Time::timeAsDouble() - start < 300) {
            if (level->isPaused) level->Continued();
            frame();
        }
        gameSeconds += engine::Time::timeAsDouble() - start;

        state.PauseTiming();
        // The globals are reset while the platform still exists; it goes out of scope at the end
        // of the iteration.
        engine::Runtime::Reset(nullptr);
        engine::Singletons::ResetAllForTests();
        engine::AssetDatabase::ResetForTests();
        state.ResumeTiming();
    }
    // kIsRate divides by the timed seconds, pauses left out: 60 game seconds played in half a
    // second give 120.
    state.counters["x_realtime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    // The average length of one level in game seconds.
    state.counters["level_s"] = gameSeconds / static_cast<double>(state.iterations());
    std::error_code ec;
    // With an error code the removal reports failure there instead of throwing.
    fs::remove_all(data, ec);
}
BENCHMARK(BM_PlayLevel)->Arg(1)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace
