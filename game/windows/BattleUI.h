#pragma once
#include "engine/ui/Graphic.h" // Button needs it whole
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBaseWindowViewModel.h"

// The runner's window while a level is played: the level number, the settings button and a
// full-screen transparent button that starts the run at the first tap.
class BattleUI : public UIBaseWindowViewModel {
public:
    static constexpr const char* buttonSound = "Assets/PackResources/Audio/sfx_button_press.ogg";

    engine::Ref<engine::Image> charScoreBG;  // not used
    engine::Ref<engine::Text> charScoreText; // not used
    engine::Ref<engine::Text> levelNumText;
    engine::Ref<engine::Text> settingText;
    engine::Ref<engine::Button> settingButton;
    engine::Ref<engine::Button> transparentWall;

    void Start() override;
    void StartBattle();
    void ShowText();
    void OnClickSetting();

    POPTOWN_COMPONENT_DECL(BattleUI, UIBaseWindowViewModel, charScoreBG, charScoreText, levelNumText, settingText,
                      settingButton, transparentWall, StartBattle, ShowText, OnClickSetting)
};
