// The prefab and scene loader on any JSON: objects, components, fields and references.
#include <cstdint>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include <nlohmann/json.hpp>

#include "engine/assets/PrefabLoader.h"
#include "engine/app/EngineRegistration.h"
#include "game/boot/RegisterGameComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::ManualClock clock;
    // Runs once per process, on the first input; later inputs share the registered components. The
    // clock is static too, since the runtime is given its address.
    static const bool ready = [] {
        engine::Log::SetEchoToStderr(false);
        engine::RegisterEngineComponents();
        RegisterGameComponents();
        engine::Runtime::Reset(&clock);
        return true;
    }();
    (void)ready;
    // The false turns parse exceptions off: malformed JSON comes back as a discarded value, and
    // the run ends there.
    const auto json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    // Destroyed at once, so that objects do not pile up from run to run.
    if (engine::GameObject* root = engine::PrefabLoader::Build(json, nullptr, "fuzz.prefab"))
        engine::Object::DestroyImmediate(root);
    return 0;
}
