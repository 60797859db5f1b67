#pragma once
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/reflect/EnumTable.h"
#include "engine/reflect/ReflectDecl.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
POPTOWN_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

// A value between two bounds shown by a fill rectangle (its anchors follow the value) and a
// handle; a touch on it or dragged along it sets the value.
class Slider : public Behaviour {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);              // clamped (and rounded); listeners hear real changes
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * n); }
    // Sets the value from a point in canvas pixels over the slider's rectangle.
    void SetFromPoint(const glm::vec2& canvasPoint);

    void Start() override { UpdateVisuals(); }

    POPTOWN_COMPONENT_DECL(Slider, Behaviour, minValue, maxValue, wholeNumbers, interactable, direction, fillRect, handleRect,
                      SetValue)

private:
    float Clamp(float v) const;
    void UpdateVisuals();
    float value_ = 0;
};

} // namespace engine
