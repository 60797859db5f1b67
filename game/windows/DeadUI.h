#pragma once
#include <string>

#include "engine/ui/Graphic.h" // Button needs it whole
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/EDEATHCAUSE.h"
#include "game/ui/UIBaseWindowViewModel.h"

// The runner's failed window: restart the level, or continue from the place of death.
class DeadUI : public UIBaseWindowViewModel {
public:
    static constexpr const char* buttonSound = "Assets/PackResources/Audio/sfx_button_press.ogg";

    engine::Ref<engine::Button> restart;
    engine::Ref<engine::Button> reborn;
    // Why the run ended: a line and a picture.
    engine::Ref<engine::Text> causeText;
    engine::Ref<engine::Image> causeImage;

    void Start() override;
    void ReStart();
    void Continue();
    void ShowCause(EDEATHCAUSE cause);
    // The language key and the picture of a cause.
    static const char* CauseKey(EDEATHCAUSE cause);
    static const char* CausePicture(EDEATHCAUSE cause);

    // The analytics line of a restart (32) or a continue (33).
    static std::string ActionText(int action);

    POPTOWN_COMPONENT(DeadUI, UIBaseWindowViewModel, restart, reborn, causeText, causeImage, ReStart, Continue)
};
