#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/ReflectDecl.h"

// A sweeping bar: turns about its own up axis every physics step.
class Stick_R : public engine::Behaviour {
public:
    float speed = 0;
    void FixedUpdate() override;
    POPTOWN_COMPONENT_DECL(Stick_R, engine::Behaviour, speed)
};
