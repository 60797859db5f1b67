#pragma once
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ReflectDecl.h"

// A platform sliding from side to side between x -2.5 and 2.5.
class Cliff_Plane : public engine::Behaviour {
public:
    glm::vec3 moveDir{-1, 0, 0};
    float speed = 0;

    void Update() override;

    POPTOWN_COMPONENT_DECL(Cliff_Plane, engine::Behaviour, moveDir, speed)
};
