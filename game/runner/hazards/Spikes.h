/*
 * Holds the settings of the spikes and the state of their travel and rest.
 */
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"

namespace engine {
class GameObject;
}

// Spikes travelling between two ends, resting `time` seconds at each.
class Spikes : public engine::Behaviour {
public:
    float time = 0;
    // Distance per physics step, not per second.
    float speed = 0;
    engine::Ref<engine::GameObject> uppoint, downpoint;
    bool up = true;
    // When the current rest began.
    float lastTime = 0;
    float speed_m = 0;
    // True while resting; speed_m is 0 then and gets `speed` back afterwards.
    bool stop = false;

    void Start() override { speed_m = speed; }
    void FixedUpdate() override;

    POPTOWN_COMPONENT_DECL(Spikes, engine::Behaviour, time, speed, uppoint, downpoint, up)
};
