#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"

namespace engine {
class GameObject;
}

// A piece bobbing between two ends every physics step.
class fork : public engine::Behaviour {
public:
    float speed = 0;
    engine::Ref<engine::GameObject> uppoint, downpoint;
    bool up = true;

    void FixedUpdate() override;

    POPTOWN_COMPONENT_DECL(fork, engine::Behaviour, speed, uppoint, downpoint, up)
};
