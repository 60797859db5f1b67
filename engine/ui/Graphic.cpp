/*
 * Finds a widget's canvas, rectangle and turn, leaving the geometry to RectTransform.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Rect Graphic::worldRect() const { return RectTransform::LayoutRectOf(transform()); }

bool Graphic::ContainsScreenPoint(const glm::vec2& point) const {
    const auto* rt = gameObject()->GetComponent<RectTransform>();
    // Without a RectTransform the point is tested against the upright rectangle inherited from the
    // parent.
    return rt ? rt->ContainsScreenPoint(point) : worldRect().Contains(point);
}

glm::mat4 Graphic::screenTurn() const {
    const auto* rt = gameObject()->GetComponent<RectTransform>();
    return rt ? rt->ScreenTurn() : glm::mat4(1);
}

} // namespace engine
