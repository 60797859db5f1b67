#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/input/TouchFeeder.h"

namespace engine {

// The touches of this frame, made once per frame (before the fixed steps) from the sources' events.
// A finger shows Began in its first frame, then Moved or Stationary, then Ended or Canceled for
// one frame. A finger's later events wait for the next frame, so a tap lasts two frames at least.
class Input {
public:
    static constexpr int kReferenceWidth = 1080;
    static constexpr int kReferenceHeight = 1920;

    static int touchCount();
    // The touch at `index` (0 .. touchCount()-1, in the order the fingers went down).
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static void AddFeeder(std::shared_ptr<TouchFeeder> feeder);
    static void RemoveFeeder(const TouchFeeder* feeder);
    // Sees every frame's events as Input takes them in (one recorder; null stops it).
    static void SetRecorder(std::function<void(const std::vector<TouchEvent>&)> recorder);
    // Hears every frame's touches once they are made (the screen widgets listen here). One sink;
    // it survives ResetForTests, as the widgets' wiring belongs to the process, not to a test.
    static void SetTouchSink(std::function<void(const std::vector<Touch>&)> sink);
    // Makes this frame's touches; the frame model calls it through its input hook.
    static void Poll();
    // No sources, no touches.
    static void ResetForTests();
};

} // namespace engine
