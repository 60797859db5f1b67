#pragma once
#include <functional>

#include "engine/core/Clock.h"

namespace engine {

// Holds a window's frames to a target rate where the buffer swap does not wait for the display
// (no vsync), and keeps the time the window was away (focus lost, minimised) out of the next frame.
// Frames keep to a grid of deadlines, so oversleeping one frame is made up by the next.
class FramePacer {
public:
    using Sleep = std::function<void(double seconds)>;
    FramePacer(const Clock& clock, Sleep sleep);

    // Waits until the next frame is due at `framesPerSecond` (none when <= 0) and returns the real
    // seconds since the previous frame, at most `maxFrame` (a stall must not become a giant step).
    double Next(double framesPerSecond, double maxFrame = 0.1);
    // Starts counting again from now: the time in between belongs to no frame.
    void Restart();
    // The same, with the next frame due at once and one frame long (a new window's first frame,
    // which has nothing to keep pace with).
    void RestartDueNow();

private:
    const Clock& clock_;
    Sleep sleep_;
    double last_ = 0;
    double due_ = 0;
    bool dueNow_ = false;
};

} // namespace engine
