// The save decoder and the rewrite the owners make: bytes as a save file's text, and as plain JSON text.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/Log.h"
#include "game/save/FileUtils.h"

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}

void Rewrite(FileUtils::Json json) {
    // What PlayerData does before writing: keys set in place or added at the end.
    json["CurMoney"] = 1;
    json["nMaxLevelID"] = 2;
    const std::string text = FileUtils::Dump(json);
    // What the game writes, it reads back as the same text.
    auto back = FileUtils::DecodeFileText(FileUtils::EncryptJson(text));
    Check(back.has_value());
    Check(FileUtils::Dump(*back) == text);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetEchoToStderr(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto json = FileUtils::DecodeFileText(text)) Rewrite(*json);
    if (auto json = FileUtils::ParseBounded(text); json && json->is_object()) Rewrite(*json);
    return 0;
}
