#pragma once
#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h" // Button needs it whole
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBaseWindowViewModel.h"

// The home's screen overlay: the balance against the carrying limit, the areas' progress, the
// settings button and the go button to the next runner level.
class UIHome : public UIBaseWindowViewModel {
public:
    static constexpr const char* buttonSound = "Assets/PackResources/Audio/sfx_button_press.ogg";

    engine::Ref<engine::Text> textCurMoney;
    engine::Ref<engine::Text> textBuildState;
    engine::Ref<engine::Text> settingText;
    engine::Ref<engine::Button> settingButton;
    engine::Ref<engine::Button> btnGoto;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowText();
    void SetBuildState(int id = 0);
    void SetCur();
    void GotoBattle();
    // The area progress text: "<areas label>U/A", then the last unlocked area's own progress unless complete.
    static std::string BuildStateText();

    POPTOWN_COMPONENT_DECL(UIHome, UIBaseWindowViewModel, textCurMoney, textBuildState, settingText, settingButton, btnGoto,
                      ShowText, SetCur, GotoBattle)

private:
    uint64_t unlockToken_ = 0;
    std::string curText_; // the balance text and the numbers it was made from
    int curMoney_ = 0, curLimit_ = 0;
};
