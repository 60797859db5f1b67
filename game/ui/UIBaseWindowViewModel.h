#pragma once
#include "engine/ui/Canvas.h"
#include "game/ui/ViewBase.h"

// The base of every window: its canvas (whose sorting order puts it above or below the others)
// and the window id the manager stamps on each open.
class UIBaseWindowViewModel : public ViewBase {
public:
    engine::Ref<engine::Canvas> mCanvas;
    int index = 0;

    // The creation handler: the window draws on its own canvas unless the template names one.
    void Awake() override;

    void SetLayer(int layer);
    int GetLayer() const;
    void SetWindowIndex(int id) { index = id; }
    int GetWindowIndex() const { return index; }

    POPTOWN_COMPONENT_DECL(UIBaseWindowViewModel, ViewBase, mCanvas, index)
};
