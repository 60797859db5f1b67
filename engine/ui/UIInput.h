#pragma once

namespace engine {

// Routes the first finger of each frame's touches to the screen widgets (UIEventSystem), so
// taps from the window, scripts and bots press buttons the same way.
class UIInput {
public:
    // Idempotent; the app and the test harness call it once.
    static void Attach();
};

} // namespace engine
