#pragma once
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBaseWindowViewModel.h"

// The start-up window: its slider and line follow the game state until initialisation is done.
class UILoading : public UIBaseWindowViewModel {
public:
    engine::Ref<engine::Text> textDec;
    engine::Ref<engine::Slider> slid;

    void Start() override;
    engine::Routine ShowCurState();
    // It goes with the entry scene and then closes its own id.
    void OnDestroy() override;

    POPTOWN_COMPONENT_DECL(UILoading, UIBaseWindowViewModel, textDec, slid)

private:
    void Show(float value, const char* key);
};
