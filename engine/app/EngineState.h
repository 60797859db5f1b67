#pragma once

namespace engine {

class Clock;

// The engine's process-wide state, in one place: the runtime and its world (cameras, canvases,
// tweens and render lists go with it), time, input, the asset database, preferences, the
// application's paths and content roots, the wall clock, the host activity, global singletons,
// the renderer's features and the default font.
class EngineState {
public:
    // Everything back to a fresh start, time running on `clock` (null: none). The world is torn
    // down first, as an unload would, while the paths it may save to are still set.
    static void ResetForTests(const Clock* clock = nullptr);
};

} // namespace engine
