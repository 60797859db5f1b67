/*
 * Computes upright layout rectangles by recursion up the parent chain and treats rotation
 * separately. LayoutRectOf gets the parent's rectangle first and Layout places the child in it;
 * nothing is cached, so a query repeats the walk up. ScreenTurn carries a picture from its upright
 * rectangle to the screen, while ContainsScreenPoint undoes the same turns on a point.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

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
    // With a parent from 0 to 200, both anchors and the pivot at 0.5, anchoredPosition 10 and
    // sizeDelta 100, the pivot lands at 110 and the rectangle runs from 60 to 160. A scale of 2
    // keeps the pivot and gives 10 to 210.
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

glm::mat4 RectTransform::ScreenTurn() const {
    glm::mat4 m(1);
    for (const Transform* t = transform(); t; t = t->parent())
        if (const auto* rt = t->gameObject()->GetComponent<RectTransform>(); rt && rt->rotation != 0) {
            const glm::vec3 c(rt->WorldPivot(), 0);
            // Multiplying on the left applies the widget's own turn first and the topmost
            // ancestor's last. The pivots come from the upright layout, so this order matters.
            m = glm::translate(glm::mat4(1), c) * glm::rotate(glm::mat4(1), glm::radians(rt->rotation), {0, 0, 1}) *
                glm::translate(glm::mat4(1), -c) * m;
        }
    return m;
}

glm::vec2 RectTransform::WorldPivot() const {
    const Rect r = GetWorldRect();
    return r.min() + glm::vec2(r.width, r.height) * pivot;
}

bool RectTransform::ContainsScreenPoint(const glm::vec2& point) const {
    const Rect r = GetWorldRect();
    // Each turned widget on the way up turns the point back about its own pivot.
    glm::vec2 p = point;
    std::vector<const RectTransform*> chain;
    for (const Transform* t = transform(); t; t = t->parent())
        if (const auto* rt = t->gameObject()->GetComponent<RectTransform>(); rt && rt->rotation != 0) chain.push_back(rt);
    // Undoing starts with the topmost turn, the reverse of ScreenTurn. For a rotation of 90 about
    // (0, 0), the point (0, 10) goes back to (10, 0).
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const float a = -glm::radians((*it)->rotation);
        const glm::vec2 c = (*it)->WorldPivot(), d = p - c;
        p = c + glm::vec2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
    }
    return r.Contains(p);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

} // namespace engine
