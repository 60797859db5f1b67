#include "engine/ui/RectTransform.h"

#include "engine/reflect/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {
Rect ParentRect(const Transform* t) {
    const Transform* p = t->parent();
    if (!p) return Rect{0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    return RectTransform::LayoutRectOf(p);
}

Rect Layout(const RectTransform& rt, const Rect& parent, const glm::vec3& scale) {
    const glm::vec2 pmin = parent.min(), psize{parent.width, parent.height};
    const glm::vec2 amin = pmin + psize * rt.anchorMin, amax = pmin + psize * rt.anchorMax;
    const glm::vec2 size = (amax - amin) + rt.sizeDelta;
    const glm::vec2 pivotPos = amin + (amax - amin) * rt.pivot + rt.anchoredPosition;
    const glm::vec2 s = size * glm::vec2(scale.x, scale.y);
    const glm::vec2 lo = pivotPos - s * rt.pivot;
    return Rect{lo.x, lo.y, s.x, s.y};
}

} // namespace

Rect RectTransform::LayoutRectOf(const Transform* t) {
    const GameObject* go = t->gameObject();
    // A root (screen) canvas is the whole reference screen, whatever its own numbers say.
    if (const Canvas* c = go->GetComponent<Canvas>(); c && c->isRootCanvas() && c->renderMode != RenderMode::WorldSpace)
        return Rect{0, 0, c->referenceResolution.x, c->referenceResolution.y};
    if (const RectTransform* rt = go->GetComponent<RectTransform>()) return Layout(*rt, ParentRect(t), t->localScale());
    return ParentRect(t); // plain objects between widgets pass their parent's rectangle through
}

Rect RectTransform::GetWorldRect() const { return LayoutRectOf(transform()); }

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

POPTOWN_REFLECT(RectTransform)

} // namespace engine
