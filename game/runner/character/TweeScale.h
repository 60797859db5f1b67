#pragma once
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ReflectDecl.h"

// Scales its object in each time it is switched on.
class TweeScale : public engine::Behaviour {
public:
    glm::vec3 beginScale{0, 0, 0};
    glm::vec3 targetScale{1, 1, 1};
    float duration = 0.5f;

    void OnEnable() override;

    POPTOWN_COMPONENT_DECL(TweeScale, engine::Behaviour, beginScale, targetScale, duration)
};
