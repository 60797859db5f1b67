#pragma once
#include "game/ui/UIBaseWindowViewModel.h"

// Stand-in until the home window lands: its frame only. It goes with the home scene and then
// closes its own id, as the real one does.
class UIHome : public UIBaseWindowViewModel {
public:
    void OnDestroy() override;

    POPTOWN_COMPONENT_DECL(UIHome, UIBaseWindowViewModel)
};
