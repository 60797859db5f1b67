/*
 * Moves the refresh subscription from the old model to the new one and drops it on destruction,
 * since the callback holds the view's address. Setting the same model again only refreshes.
 */
#include "game/ui/ViewBase.h"

#include "engine/reflect/Reflect.h"
void ViewBase::SetData(ViewModelBase* vm) {
    if (vm != viewModel) {
        Unbind();
        viewModel = vm;
        if (viewModel) refreshToken_ = viewModel->onValueChanged.Add([this] { Refresh(); });
    }
    Refresh();
}

void ViewBase::OnDestroy() { Unbind(); }

void ViewBase::Unbind() {
    if (viewModel && refreshToken_) viewModel->onValueChanged.Remove(refreshToken_);
    refreshToken_ = 0;
}

POPTOWN_REFLECT(ViewBase)
