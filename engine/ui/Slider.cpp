/*
 * Keeps a number within its bounds and mirrors it into the anchors of the fill and handle. A touch
 * point becomes a share from 0 to 1, then a value passed to SetValue, which clamps it, updates the
 * visuals and only then notifies listeners.
 */
#include "engine/ui/Slider.h"

#include "engine/reflect/Reflect.h"
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Clamp(float v) const {
    // std::clamp needs ordered bounds, and minValue may be the larger one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    const float old = value_;
    SetValueWithoutNotify(v);
    // Compares the stored value, so dragging past an end does not notify again.
    if (value_ != old) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetFromPoint(const glm::vec2& p) {
    if (!interactable || !isActiveAndEnabled()) return;
    const Rect r = RectTransform::LayoutRectOf(transform());
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    float n = vertical ? (r.height > 0 ? (p.y - r.y) / r.height : 0) : (r.width > 0 ? (p.x - r.x) / r.width : 0);
    n = std::clamp(n, 0.0f, 1.0f);
    // The share was measured from the left or bottom; at x 50 of 200, RightToLeft turns 0.25 into
    // 0.75.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int axis = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom ? 1 : 0;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    if (RectTransform* fill = fillRect.get()) {
        // Only the slider's axis changes; a reversed fill at 0.25 spans anchors 0.75 to 1.
        fill->anchorMin[axis] = reversed ? 1 - n : 0;
        fill->anchorMax[axis] = reversed ? 1 : n;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1 - n : n;
    }
}

POPTOWN_REFLECT(Slider)

} // namespace engine
