#pragma once
#include <string>

#include "engine/ui/Graphic.h" // Button needs it whole
#include "engine/ui/Button.h"
#include "game/ui/UIBaseWindowViewModel.h"

// The runner's failed window: restart the level, or continue from the place of death.
class DeadUI : public UIBaseWindowViewModel {
public:
    static constexpr const char* buttonSound = "Assets/PackResources/Audio/sfx_button_press.ogg";

    engine::Ref<engine::Button> restart;
    engine::Ref<engine::Button> reborn;

    void Start() override;
    void ReStart();
    void Continue();

    // The analytics line of a restart (32) or a continue (33).
    static std::string ActionText(int action);

    POPTOWN_COMPONENT_DECL(DeadUI, UIBaseWindowViewModel, restart, reborn, ReStart, Continue)
};
