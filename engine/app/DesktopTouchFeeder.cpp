/*
 * Turns SDL mouse and finger events into touches on a 1080 x 1920 reference screen with y up.
 * Handle maps each point through the letterbox rectangle and queues it; Poll later hands the queue
 * over in arrival order. The mouse is finger 0 and touch-screen fingers start at 1, which keeps
 * the two apart. Mouse moves and releases count only after a left press, remembered in mouseDown_.
 */
#include "engine/app/DesktopTouchFeeder.h"

#include <SDL.h>
#include <algorithm>

namespace engine {
namespace {
constexpr float kRefW = 1080, kRefH = 1920;
constexpr int kMouseFinger = 0;
constexpr int kFirstTouchFinger = 1; // touch-screen fingers after the mouse

// The 9:16 content rectangle in a window (x, y, width, height; y down).
glm::vec4 Letterbox(glm::vec2 size) {
    // Full width is tried first, full height is the fallback. A 1000 x 960 window would need a
    // height of about 1778, so the box becomes 540 x 960 at x = 230.
    float vw = size.x, vh = size.x * kRefH / kRefW;
    if (vh > size.y) {
        vh = size.y;
        vw = size.y * kRefW / kRefH;
    }
    return {(size.x - vw) / 2, (size.y - vh) / 2, vw, vh};
}
} // namespace

glm::vec2 DesktopTouchFeeder::ToReference(glm::vec2 p, glm::vec2 size) {
    const glm::vec4 box = Letterbox(size);
    const float vx = box.x, vy = box.y, vw = box.z, vh = box.w;
    const float x = std::clamp((p.x - vx) / vw, 0.0f, 1.0f) * kRefW;
    // Subtracting from 1 flips y: in a 1000 x 960 window, pixel (500, 240) gives (540, 1440).
    const float y = (1.0f - std::clamp((p.y - vy) / vh, 0.0f, 1.0f)) * kRefH;
    return {x, y};
}

glm::vec2 DesktopTouchFeeder::FromReference(glm::vec2 r, glm::vec2 size) {
    const glm::vec4 box = Letterbox(size);
    return {box.x + r.x / kRefW * box.z, box.y + (1.0f - r.y / kRefH) * box.w};
}

glm::vec2 DesktopTouchFeeder::WindowSize() const {
    // Without a window the size stays 1 x 1, so ToReference never divides by zero.
    int w = 1, h = 1;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void DesktopTouchFeeder::Handle(const SDL_Event& e) {
    const glm::vec2 size = WindowSize();
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL can also report a touch as a mouse event under this id; the finger cases below
        // already take it, so it would count twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
        mouseDown_ = true;
        queued_.push_back({TouchEvent::Kind::Down, kMouseFinger, ToReference({e.button.x, e.button.y}, size)});
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
        queued_.push_back({TouchEvent::Kind::Move, kMouseFinger, ToReference({e.motion.x, e.motion.y}, size)});
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return;
        mouseDown_ = false;
        queued_.push_back({TouchEvent::Kind::Up, kMouseFinger, ToReference({e.button.x, e.button.y}, size)});
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL gives finger positions as fractions of the window, so they are scaled to window
        // units first.
        const glm::vec2 p = ToReference({e.tfinger.x * size.x, e.tfinger.y * size.y}, size);
        const int finger = kFirstTouchFinger + static_cast<int>(e.tfinger.fingerId % 1000);
        const auto kind = e.type == SDL_FINGERDOWN   ? TouchEvent::Kind::Down
                          : e.type == SDL_FINGERUP ? TouchEvent::Kind::Up
                                                   : TouchEvent::Kind::Move;
        queued_.push_back({kind, finger, p});
        break;
    }
    case SDL_WINDOWEVENT:
        // Focus lost mid-drag: the finger is gone.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
            mouseDown_ = false;
            queued_.push_back({TouchEvent::Kind::Cancel, kMouseFinger, {}});
        }
        break;
    default: break;
    }
}

void DesktopTouchFeeder::Poll(std::vector<TouchEvent>& out) {
    // Appends, so touches already in `out` from another feeder stay.
    out.insert(out.end(), queued_.begin(), queued_.end());
    queued_.clear();
}

} // namespace engine
