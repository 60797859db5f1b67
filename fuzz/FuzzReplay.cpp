// The replay reader: a touch script of any JSON, and its first poll.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/ScriptTouchFeeder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetEchoToStderr(false), true);
    (void)quiet;
    const auto json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    if (auto feeder = engine::ScriptTouchFeeder::FromJson(json)) {
        std::vector<engine::TouchEvent> events;
        feeder->Poll(events);
    }
    return 0;
}
