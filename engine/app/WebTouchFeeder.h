#pragma once
#include <functional>
#include <vector>

#include "engine/input/TouchFeeder.h"

namespace engine {

// The page's touches and mouse as fingers, mapped through the letterbox of the 9:16 content like
// the desktop's. The browser's own reactions (scrolling, zooming, the mouse events it makes up from
// touches) are suppressed on the canvas.
class WebTouchFeeder final : public TouchFeeder {
public:
    explicit WebTouchFeeder(const char* canvas = "#canvas");
    ~WebTouchFeeder() override;
    void Poll(std::vector<TouchEvent>& out) override;
    // Runs inside the browser's handler of every press and release (a user gesture: sound may start).
    std::function<void()> onGesture;

    void Push(TouchEvent::Kind kind, int finger, double cssX, double cssY);
    void Gesture() {
        if (onGesture) onGesture();
    }
    bool mouseDown = false;

private:
    const char* canvas_;
    std::vector<TouchEvent> queued_;
};

} // namespace engine
