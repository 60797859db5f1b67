#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBaseWindowViewModel.h"

// The main window: one button to the runner, one to the home.
class UIMain : public UIBaseWindowViewModel {
public:
    engine::Ref<engine::Button> battleBtn;
    engine::Ref<engine::Button> HomeBtn;
    engine::Ref<engine::Text> battleBtnText;
    engine::Ref<engine::Text> HomeBtnText;

    void Start() override;
    void GoBattle();
    void GoHome();

    POPTOWN_COMPONENT_DECL(UIMain, UIBaseWindowViewModel, battleBtn, HomeBtn, battleBtnText, HomeBtnText, GoBattle, GoHome)
};
