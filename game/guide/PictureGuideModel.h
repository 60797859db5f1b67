#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/guide/GuideStateModel.h"

// A series of pictures with captions, shown one by one in the picture tip window.
class PictureGuideModel : public GuideStateModel, public std::enable_shared_from_this<PictureGuideModel> {
public:
    std::vector<std::string> imagePath; // picture addresses
    std::vector<std::string> textKey;   // caption keys, parallel to imagePath
    int index = 0;                      // the picture being shown

    PictureGuideModel(std::vector<std::string> images, std::vector<std::string> keys)
        : imagePath(std::move(images)), textKey(std::move(keys)) {}

    void StartGuide() override;
    void FinishGuide() override;
};
