#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;

// A widget that draws in its rectangle and can take touches there.
class Graphic : public Behaviour {
public:
    Color color;
    bool raycastTarget = true;

    Canvas* canvas() const;
    // The rectangle in canvas pixels; a widget without a RectTransform fills its parent's.
    Rect worldRect() const;
    // On its (possibly turned) rectangle.
    bool ContainsScreenPoint(const glm::vec2& point) const;
    // How its picture is turned on the screen (RectTransform::ScreenTurn).
    glm::mat4 screenTurn() const;
    RectTransform* rectTransform() const;

    POPTOWN_COMPONENT(Graphic, Behaviour, color, raycastTarget)
};

} // namespace engine
