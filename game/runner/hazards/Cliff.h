#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/ReflectDecl.h"

// A drop off the track: falling in kills; the revive carries the track past it.
class Cliff : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    POPTOWN_COMPONENT_DECL(Cliff, engine::Behaviour)
};
