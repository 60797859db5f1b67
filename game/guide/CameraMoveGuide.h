#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <glm/glm.hpp>

#include "game/guide/GuideStateModel.h"

// Moves the home camera to a point and finishes when the camera reports its arrival.
class CameraMoveGuide : public GuideStateModel {
public:
    glm::vec3 camMovePos{0, 0, 0};
    // Text key of the caption saying what the camera goes to show; empty: no caption.
    std::string captionKey;

    explicit CameraMoveGuide(const glm::vec3& position, std::string caption = {})
        : camMovePos(position), captionKey(std::move(caption)) {}
    // A step dropped before the camera arrived (its window went) stops listening.
    ~CameraMoveGuide() override;

    void StartGuide() override;
    void FinishGuide() override;
    void onGuideCameraMoveCompleteCallBack();

private:
    uint64_t completeToken_ = 0;
};
