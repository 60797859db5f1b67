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

// Touch targets under the point, topmost first.
std::vector<Graphic*> Hits(const glm::vec2& point) {
    std::vector<Graphic*> hits;
    const std::vector<Canvas*> layers = Canvas::Layers();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        // World canvases need a camera ray; the game takes touches on screen canvases only.
        if ((*it)->rootCanvas()->renderMode == RenderMode::WorldSpace) continue;
        const std::vector<Graphic*> drawn = (*it)->GraphicsInDrawOrder();
        for (auto g = drawn.rbegin(); g != drawn.rend(); ++g)
            if ((*g)->raycastTarget && (*g)->ContainsScreenPoint(point)) hits.push_back(*g);
    }
    return hits;
}
// The topmost touch target under the point within `layer` from `t` down, or null: the draw order
// (an object's graphics, then its children's, layers nested in it left out) walked backwards, so
// the graphics are asked in the order Hits asks them, and the walk ends at the first hit.
Graphic* TopHit(const Transform* t, const Canvas* layer, const glm::vec2& point) {
    const GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return nullptr;
    if (const Canvas* c = go->GetComponent<Canvas>(); c && c != layer && c->enabled() && c->drawsAsLayer()) return nullptr;
    const auto& kids = t->children();
    for (size_t i = kids.size(); i-- > 0;)
        if (Graphic* g = TopHit(kids[i], layer, point)) return g;
    const auto& own = go->components();
    for (auto c = own.rbegin(); c != own.rend(); ++c)
        if (auto* g = ComponentCast<Graphic>(c->get()); g && g->IsAlive() && g->enabled() && g->raycastTarget &&
                                                        g->ContainsScreenPoint(point))
            return g;
    return nullptr;
}
} // namespace

std::vector<Graphic*> UIEventSystem::RaycastAll(const glm::vec2& point) { return Hits(point); }

Graphic* UIEventSystem::Raycast(const glm::vec2& point) {
    const std::vector<Canvas*> layers = Canvas::Layers();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if ((*it)->rootCanvas()->renderMode == RenderMode::WorldSpace) continue;
        if (Graphic* g = TopHit((*it)->transform(), *it, point)) return g;
    }
    return nullptr;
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
