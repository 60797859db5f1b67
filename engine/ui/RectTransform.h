#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace engine {

// An axis-aligned rectangle in canvas pixels.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(const glm::vec2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

// An anchored rectangle, placed within its parent's rectangle: the anchors pick a box of the
// parent (a point when min equals max), `sizeDelta` grows it, `anchoredPosition` moves the pivot
// from the anchors' reference point. The object's local scale scales it about the pivot; rotation
// is not applied to layout. A canvas root's rectangle is the canvas itself.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0, 0};
    glm::vec2 sizeDelta{100, 100};
    // Degrees, counter-clockwise, about the pivot: turns this widget's picture and where it takes
    // touches (and its widgets below with it); the layout rectangles stay upright.
    float rotation = 0;

    // The rectangle in canvas pixels (origin bottom-left of the root canvas).
    Rect GetWorldRect() const;
    glm::vec2 size() const { return {GetWorldRect().width, GetWorldRect().height}; }
    // The rectangle an object lays out in: its RectTransform's, a root canvas's whole screen, or
    // (for plain objects) its parent's.
    static Rect LayoutRectOf(const Transform* t);
    // Anchors to the whole parent with no margins.
    void Stretch();
    // The screen point this widget turns about, and the turn of its picture on the screen (its own
    // and its widgets' above, each about its pivot): the identity when nothing is turned.
    glm::vec2 WorldPivot() const;
    glm::mat4 ScreenTurn() const;
    // Whether a screen point falls on the turned rectangle.
    bool ContainsScreenPoint(const glm::vec2& point) const;

    POPTOWN_COMPONENT(RectTransform, Component, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, rotation)
};

} // namespace engine
