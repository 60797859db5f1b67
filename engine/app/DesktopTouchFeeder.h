#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/input/TouchFeeder.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

// The desktop's mouse and touch screen as touches in reference-screen pixels: the window shows the
// 9:16 content letterboxed, so a point is mapped through that rectangle (points outside clamp to it).
class DesktopTouchFeeder final : public TouchFeeder {
public:
    explicit DesktopTouchFeeder(SDL_Window* window) : window_(window) {}
    void SetWindow(SDL_Window* window) { window_ = window; } // a window opened after the feeder was added
    void Handle(const SDL_Event& e);
    void Poll(std::vector<TouchEvent>& out) override;

    // Window pixels (y down, window of w x h) to reference pixels (y up).
    static glm::vec2 ToReference(glm::vec2 windowPixel, glm::vec2 windowSize);
    // The inverse: where a reference pixel is in the window, inside the letterbox.
    static glm::vec2 FromReference(glm::vec2 referencePixel, glm::vec2 windowSize);

private:
    glm::vec2 WindowSize() const;
    SDL_Window* window_;
    std::vector<TouchEvent> queued_;
    bool mouseDown_ = false;
};

} // namespace engine
