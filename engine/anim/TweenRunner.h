#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/Reflect.h"

namespace engine {

// The hidden persistent object that steps tweens each frame; made on the first tween.
class TweenRunner : public Behaviour {
public:
    static void Ensure();
    void Update() override;
    void OnDestroy() override;

    POPTOWN_COMPONENT(TweenRunner, Behaviour)
};

} // namespace engine
