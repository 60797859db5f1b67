#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "game/guide/GuideStateModel.h"

// Moves the home camera to a point and finishes when the camera reports its arrival.
class CameraMoveGuide : public GuideStateModel {
public:
    glm::vec3 camMovePos{0, 0, 0};

    explicit CameraMoveGuide(const glm::vec3& position) : camMovePos(position) {}
    // A step dropped before the camera arrived (its window went) stops listening.
    ~CameraMoveGuide() override;

    void StartGuide() override;
    void FinishGuide() override;
    void onGuideCameraMoveCompleteCallBack();

private:
    uint64_t completeToken_ = 0;
};
