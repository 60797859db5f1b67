#pragma once
#include <glm/glm.hpp>

#include "engine/reflect/EnumTable.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
POPTOWN_ENUM(TouchPhase, Began, Moved, Stationary, Ended, Canceled)

// One finger in the current frame, in pixels of the reference screen (1080 x 1920, origin bottom-left).
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f}; // change since the last frame
    float deltaTime = 0;           // real seconds since the last frame
    TouchPhase phase = TouchPhase::Began;
};

} // namespace engine
