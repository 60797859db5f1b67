#pragma once
#include "game/ui/UIBaseWindowViewModel.h"

// The teleport window; a delayed close on its template closes it.
class UITransPlayer : public UIBaseWindowViewModel {
public:
    POPTOWN_COMPONENT_DECL(UITransPlayer, UIBaseWindowViewModel)
};
