#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/Reflect.h"

// A drop off the track: falling in kills; the revive carries the track past it.
class Cliff : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    POPTOWN_COMPONENT(Cliff, engine::Behaviour)
};
