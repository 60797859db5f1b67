// Start-up cost of the tables: preload from the configuration archive plus the parse of all ten.
#include <benchmark/benchmark.h>

#include "engine/app/EngineRegistration.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "game/tables/CSVAbilityLevel.h"
#include "game/tables/CSVBuildingUnlock.h"
#include "game/tables/CSVGuideConfig.h"
#include "game/tables/CSVGuideData.h"
#include "game/tables/CSVLanguageCommon.h"
#include "game/tables/CSVLevelConfig.h"
#include "game/tables/CSVNextLevelDoorConfig.h"
#include "game/tables/CSVPlateInfo.h"
#include "game/tables/CSVSkinConfig.h"
#include "game/tables/CSVUIWindow.h"
#include "game/tables/CsvManager.h"

namespace {
size_t ParseAll() {
    CsvManager::Release();
    return CSVAbilityLevel::Instance().Items().size() + CSVBuildingUnlock::Instance().Items().size() +
           CSVGuideConfig::Instance().Items().size() + CSVGuideData::Instance().Items().size() +
           CSVLanguageCommon::Instance().languages.size() + CSVLevelConfig::Instance().Items().size() +
           CSVNextLevelDoorConfig::Instance().Items().size() + CSVPlateInfo::Instance().Items().size() +
           CSVSkinConfig::Instance().Items().size() + CSVUIWindow::Instance().Items().size();
}

// As at start-up: fresh globals, so the archive is loaded and opened, then every entry unscrambled and parsed.
void BM_TablesColdStart(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    size_t rows = 0;
    for (auto _ : state) {
        engine::Singletons::ResetAllForTests();
        engine::AssetDatabase::ResetForTests();
        engine::RegisterEngineAssetLoaders();
        CsvManager::PreloadAssets();
        rows = ParseAll();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_TablesColdStart)->Unit(benchmark::kMicrosecond);

// With the archive already open: extraction, unscrambling and parsing only.
void BM_TablesPreloadAndParse(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    engine::RegisterEngineAssetLoaders();
    CsvManager::PreloadAssets();
    for (auto _ : state) {
        CsvManager::PreloadAssets();
        benchmark::DoNotOptimize(ParseAll());
    }
}
BENCHMARK(BM_TablesPreloadAndParse)->Unit(benchmark::kMicrosecond);
} // namespace
