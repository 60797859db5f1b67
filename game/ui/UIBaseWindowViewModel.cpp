/*
 * Gives each window a canvas and uses that canvas's sorting order as the window's layer. Without a
 * canvas the layer reads 0 and setting it does nothing.
 */
#include "game/ui/UIBaseWindowViewModel.h"

#include "engine/reflect/Reflect.h"
#include "engine/core/GameObject.h"

void UIBaseWindowViewModel::Awake() {
    if (mCanvas) return;
    engine::Canvas* canvas = GetComponent<engine::Canvas>();
    mCanvas = canvas ? canvas : gameObject()->AddComponent<engine::Canvas>();
}

void UIBaseWindowViewModel::SetLayer(int layer) {
    if (auto* c = mCanvas.get()) c->sortingOrder = layer;
}

int UIBaseWindowViewModel::GetLayer() const {
    auto* c = mCanvas.get();
    return c ? c->sortingOrder : 0;
}

POPTOWN_REFLECT(UIBaseWindowViewModel)
