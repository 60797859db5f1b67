/*
 * Walks a fixed list of table classes at start-up and gives each one its bytes from ResourceMgr,
 * noting those that could not be loaded. Nothing is parsed here; a table does that in its first
 * Instance() call, so PreloadAssets has to run before it.
 */
#include "game/tables/CsvManager.h"

#include "engine/core/Singleton.h"
#include "game/assets/ResourceMgr.h"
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

namespace {
template <class... Tables>
struct TableList {
    static void Preload() { (Take<Tables>(), ...); }
    template <class Table>
    static void Take() {
        auto bytes = ResourceMgr::Instance().LoadCSVBytes(Table::UAB_NAME, Table::ASSET_NAME);
        if (!bytes) {
            CsvManager::MissingCSVs.push_back(Table::ASSET_NAME);
            if (CsvManager::MissingReason.empty()) CsvManager::MissingReason = ResourceMgr::Instance().csvError();
        }
        // Runs for a missing table too: IsLoaded becomes true while the asset stays empty, so the
        // table later logs the null asset and remains without rows. PreloadedCSVs counts it as
        // well.
        Table::SetAsset(std::move(bytes));
        ++CsvManager::PreloadedCSVs;
    }
    static void ReleaseAll() { (Tables::Release(), ...); }
    static constexpr int count = sizeof...(Tables);
};

// Preload order.
using AllTables = TableList<CSVAbilityLevel, CSVBuildingUnlock, CSVGuideConfig, CSVGuideData, CSVLanguageCommon,
                            CSVLevelConfig, CSVNextLevelDoorConfig, CSVPlateInfo, CSVSkinConfig, CSVUIWindow>;
static_assert(AllTables::count == CsvManager::CSV_COUNT);

// Keeps repeated preloads from registering the reset twice; the reset clears it so the next
// preload registers again.
bool g_resetRegistered = false;
} // namespace

void CsvManager::PreloadAssets() {
    if (!g_resetRegistered) {
        g_resetRegistered = true;
        engine::Singletons::Register([] {
            PreloadedCSVs = 0;
            MissingCSVs.clear();
            MissingReason.clear();
            g_resetRegistered = false;
        });
    }
    PreloadedCSVs = 0;
    MissingCSVs.clear();
    MissingReason.clear();
    AllTables::Preload();
}

// Loading a table drops its bytes, so preload again before using a released table.
void CsvManager::Release() { AllTables::ReleaseAll(); }
