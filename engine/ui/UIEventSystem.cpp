#include "engine/ui/UIEventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {
struct Press {
    Ref<Button> button;
    Ref<Slider> slider;
};
Press& Current() {
    static Press p;
    return p;
}

// The nearest enabled handler on the target's object or its parents.
template <class T>
T* HandlerOf(Graphic* g) {
    for (Transform* t = g->transform(); t; t = t->parent())
        for (T* h : t->gameObject()->GetComponents<T>())
            if (h->isActiveAndEnabled()) return h;
    return nullptr;
}

// Touch targets under the point, topmost first; the first only when `first`.
std::vector<Graphic*> Hits(const glm::vec2& point, bool first) {
    std::vector<Graphic*> hits;
    const std::vector<Canvas*> layers = Canvas::Layers();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        // World canvases need a camera ray; the game takes touches on screen canvases only.
        if ((*it)->rootCanvas()->renderMode == RenderMode::WorldSpace) continue;
        const std::vector<Graphic*> drawn = (*it)->GraphicsInDrawOrder();
        for (auto g = drawn.rbegin(); g != drawn.rend(); ++g)
            if ((*g)->raycastTarget && (*g)->ContainsScreenPoint(point)) {
                hits.push_back(*g);
                if (first) return hits;
            }
    }
    return hits;
}
} // namespace

std::vector<Graphic*> UIEventSystem::RaycastAll(const glm::vec2& point) { return Hits(point, false); }

Graphic* UIEventSystem::Raycast(const glm::vec2& point) {
    auto hits = Hits(point, true);
    return hits.empty() ? nullptr : hits.front();
}

void UIEventSystem::PointerDown(const glm::vec2& point) {
    Current() = {};
    Graphic* top = Raycast(point);
    if (!top) return;
    Button* b = HandlerOf<Button>(top);
    Slider* s = HandlerOf<Slider>(top);
    // The nearer of the two handles it.
    if (b && s) {
        if (b->transform()->IsChildOf(s->transform())) s = nullptr;
        else b = nullptr;
    }
    if (s && s->interactable) {
        Current().slider = Ref<Slider>(s);
        s->SetFromPoint(point);
    } else if (b && b->IsInteractable()) {
        Current().button = Ref<Button>(b);
    }
}

void UIEventSystem::PointerMove(const glm::vec2& point) {
    if (Slider* s = Current().slider.get()) s->SetFromPoint(point);
}

void UIEventSystem::PointerUp(const glm::vec2& point) {
    Press p = Current();
    Current() = {};
    if (Slider* s = p.slider.get()) s->SetFromPoint(point);
    Button* b = p.button.get();
    if (!b) return;
    Graphic* top = Raycast(point);
    if (top && HandlerOf<Button>(top) == b) b->Press();
}

void UIEventSystem::Cancel() { Current() = {}; }

Button* UIEventSystem::Click(const glm::vec2& point) {
    PointerDown(point);
    Ref<Button> pressed = Current().button;
    PointerUp(point);
    return pressed.get();
}

} // namespace engine
