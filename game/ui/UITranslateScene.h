#pragma once
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/ESCENEINDEX.h"
#include "game/ui/UIBaseWindowViewModel.h"

// The transition window between the runner and the home: a random picture for the scene ahead and a
// short caption of where the player is going.
class UITranslateScene : public UIBaseWindowViewModel {
public:
    engine::Ref<engine::Image> bgImage;
    engine::Ref<engine::Text> captionText;
    float minTime = 1;
    std::vector<std::string> battleResList;
    std::vector<std::string> homeResList;
    engine::Texture* randomSource = nullptr; // the picture shown; held until the window goes
    ESCENEINDEX targetScene = ESCENEINDEX::NONE;

    void SetCurScene(ESCENEINDEX scene);
    // The caption's language key for a scene ahead.
    static const char* CaptionKey(ESCENEINDEX scene);
    // Closes this window and hands over to the arrival of the scene ahead.
    void OnTransEnd();
    void OnDestroy() override;

    POPTOWN_COMPONENT(UITranslateScene, UIBaseWindowViewModel, bgImage, captionText, minTime, battleResList, homeResList)

private:
    std::string randomAddress_;
    void ReleasePicture();
};
