#pragma once
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ReflectDecl.h"

// The finish tower's platform: once told to, it rises toward its target with critically damped smoothing.
class GoUp : public engine::Behaviour {
public:
    static constexpr float smoothTime = 1;

    glm::vec3 zero{0, 0, 0}; // the smoothing velocity
    glm::vec3 targetPoint{0, 0, 0};
    bool goUP = false;

    void Update() override;

    // One smoothing step from current toward target over dt, keeping the velocity in `velocity`.
    static glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float time,
                                float dt);

    POPTOWN_COMPONENT_DECL(GoUp, engine::Behaviour, zero, targetPoint, goUP)
};
