/*
 * Decides which canvases form layers and what each one draws. Enabled canvases register themselves
 * in a shared list, from which Layers picks and sorts those that draw on their own.
 * GraphicsInDrawOrder then walks one layer's object tree, stopping where another layer begins.
 */
#include "engine/ui/Canvas.h"

#include "engine/reflect/Reflect.h"
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

Canvas* ParentCanvas(const Canvas* c) {
    const Transform* p = c->transform()->parent();
    return p ? p->gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

void Collect(const Transform* t, const Canvas* layer, std::vector<Graphic*>& out) {
    const GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    // An enabled nested layer cuts off its whole subtree, while graphics below a disabled one join
    // the outer layer. The test against `layer` keeps the starting canvas from cutting off itself.
    if (const Canvas* c = go->GetComponent<Canvas>(); c && c != layer && c->enabled() && c->drawsAsLayer()) return;
    for (Graphic* g : go->GetComponents<Graphic>())
        if (g->enabled()) out.push_back(g);
    for (const Transform* child : t->children()) Collect(child, layer, out);
}
} // namespace

// Enabling appends, so a canvas switched off and on again lands above others of equal sorting
// order.
void Canvas::OnEnable() { Enabled().push_back(this); }
void Canvas::OnDisable() { std::erase(Enabled(), this); }

bool Canvas::isRootCanvas() const { return ParentCanvas(this) == nullptr; }

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* p = ParentCanvas(c)) c = p;
    return const_cast<Canvas*>(c);
}

// A canvas of order 5 without `overrideSorting`, inside a root of order 2, yields 2.
int Canvas::effectiveSortingOrder() const {
    const Canvas* c = this;
    while (!c->drawsAsLayer())
        if (Canvas* p = ParentCanvas(c)) c = p;
        else break;
    return c->sortingOrder;
}

float Canvas::ScaleFactor(float w, float h) { return std::min(w / kReferenceWidth, h / kReferenceHeight); }

std::vector<Canvas*> Canvas::Layers() {
    std::vector<Canvas*> out;
    for (Canvas* c : Enabled())
        if (c->isActiveAndEnabled() && c->drawsAsLayer()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    Collect(transform(), this, out);
    return out;
}

POPTOWN_REFLECT(Canvas)

} // namespace engine
