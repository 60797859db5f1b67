#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Button;
class Graphic;

// Touches on screen canvases. Points are in reference-screen pixels (1080 × 1920, origin bottom-left),
// the space touches come in. The topmost touch target under a point takes the touch: higher canvas
// sorting order first, then later in drawing order. It goes to the nearest button (or slider) on
// that target's object or above it; a target without one swallows the touch, so widgets under an
// open window's background never see it. Inactive objects, disabled graphics and canvases, and
// graphics with raycastTarget off take no touches.
class UIEventSystem {
public:
    // Touch targets under the point, topmost first.
    static std::vector<Graphic*> RaycastAll(const glm::vec2& point);
    static Graphic* Raycast(const glm::vec2& point);

    // The touch phases a feeder reports. A click is down and up over the same button.
    static void PointerDown(const glm::vec2& point);
    static void PointerMove(const glm::vec2& point);
    static void PointerUp(const glm::vec2& point);
    static void Cancel();
    // Down and up at one point; returns the button that was clicked, or null.
    static Button* Click(const glm::vec2& point);
    // True when a touch target lies under the point (world input can ignore such touches).
    static bool IsPointerOverWidget(const glm::vec2& point) { return Raycast(point) != nullptr; }
};

} // namespace engine
