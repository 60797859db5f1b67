#pragma once
#include <memory>
#include <string>

#include "engine/reflect/ReflectDecl.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h" // Button needs it whole
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/guide/PictureGuideModel.h"
#include "game/ui/UIBaseWindowViewModel.h"

// The picture tip window: the pictures and captions of one picture step, one per press of next.
class UIPictureTip : public UIBaseWindowViewModel {
public:
    static constexpr const char* openSound = "Assets/PackResources/Audio/sfx_ui_open.ogg";

    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> words;
    engine::Ref<engine::Text> housekeeperName;
    engine::Ref<engine::Button> nextBtn;
    std::shared_ptr<PictureGuideModel> pictureGuideModel;

    void Start() override;
    void OnDestroy() override;
    void ShowTips();
    void NextTips();
    using UIBaseWindowViewModel::SetData; // the window's own data stays reachable beside the guide's
    void SetData(std::shared_ptr<PictureGuideModel> model) { pictureGuideModel = std::move(model); }

    POPTOWN_COMPONENT_DECL(UIPictureTip, UIBaseWindowViewModel, image, words, housekeeperName, nextBtn, ShowTips, NextTips)

private:
    void ReleasePicture();
    engine::Texture* picture_ = nullptr; // the picture shown; held until replaced or the window goes
    uint64_t nextToken_ = 0;
};
