// Every table loader on any text: the first byte picks the table, the rest is its text.
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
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
// The table's text and instance are reached through static calls, so they outlast one run.
// Releasing on both sides keeps one input's table from reaching the next, and the text is set
// before Instance is asked for the table.
template <class Table>
void Load(const uint8_t* data, size_t size) {
    Table::Release();
    Table::SetAsset(std::vector<uint8_t>(data, data + size));
    (void)Table::Instance();
    Table::Release();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetEchoToStderr(false), true);
    (void)quiet;
    // Without a first byte there is no table to pick, and size - 1 would wrap round to a huge
    // length.
    if (size == 0) return 0;
    using Loader = void (*)(const uint8_t*, size_t);
    static const Loader loaders[] = {Load<CSVAbilityLevel>, Load<CSVBuildingUnlock>, Load<CSVGuideConfig>,
                                     Load<CSVGuideData>,    Load<CSVLanguageCommon>, Load<CSVLevelConfig>,
                                     Load<CSVNextLevelDoorConfig>, Load<CSVPlateInfo>, Load<CSVSkinConfig>,
                                     Load<CSVUIWindow>};
    // With ten loaders, a first byte of 23 gives index 3, CSVGuideData. A one-byte input loads its
    // table from empty text.
    loaders[data[0] % (sizeof loaders / sizeof loaders[0])](data + 1, size - 1);
    return 0;
}
