/*
 * Declares the settings window, whose four switches are each a pair of buttons, named _on and
 * _off, that share one OnClick handler.
 */
#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/UIBaseWindowViewModel.h"

// The settings window: music, sound and vibration switches kept in the preferences, resume, quit.
class ConfigUI : public UIBaseWindowViewModel {
public:
    // Values start at 1, so 0 matches no option.
    enum class ECONFIGOPTION : int { CONTINUED = 1, SHOCK = 2, MUSIC = 3, AUDIO = 4, EXIT = 5 };

    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Button> continueBtn;
    // A button that also resumes, unlike bg, which is an image hidden at home.
    engine::Ref<engine::Button> backGround;
    engine::Ref<engine::Button> vibraBtn_off;
    engine::Ref<engine::Button> musicBtn_off;
    engine::Ref<engine::Button> audioBtn_off;
    engine::Ref<engine::Button> vibraBtn_on;
    engine::Ref<engine::Button> musicBtn_on;
    engine::Ref<engine::Button> audioBtn_on;
    engine::Ref<engine::Button> exitBtn;
    // The battery saver: 30 frames a second instead of 60 ("saveBattery", off unless stored).
    engine::Ref<engine::Button> batteryBtn_off;
    engine::Ref<engine::Button> batteryBtn_on;

    void Start() override;
    // Copies the PlayerSystem flags to the button pairs and changes no setting. Code that alters a
    // flag while the window is open has to call it, or the old state stays visible.
    void RefreshUI();
    void OnClickVibration();
    void OnClickMusic();
    void OnClickFx();
    void OnClickBattery();
    void OnClickContinue();
    void OnClickExit();

    POPTOWN_COMPONENT(ConfigUI, UIBaseWindowViewModel, bg, continueBtn, backGround, vibraBtn_off, musicBtn_off,
                      audioBtn_off, vibraBtn_on, musicBtn_on, audioBtn_on, exitBtn, batteryBtn_off, batteryBtn_on, RefreshUI, OnClickVibration,
                      OnClickMusic, OnClickFx, OnClickBattery, OnClickContinue, OnClickExit)
};
