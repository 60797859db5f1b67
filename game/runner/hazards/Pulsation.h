#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"

namespace engine {
class GameObject;
}

// Starts the spikes of its children one after another, `time` seconds apart.
class Pulsation : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> allPoint;
    float time = 0;
    float lestTime = 0;
    int num = 0;
    bool stop = true;

    void Start() override;
    void Update() override;

    POPTOWN_COMPONENT_DECL(Pulsation, engine::Behaviour, time)
};
