#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/ReflectDecl.h"

namespace engine {

// The hidden persistent object that steps tweens each frame; made on the first tween.
class TweenRunner : public Behaviour {
public:
    static void Ensure();
    void Update() override;
    void OnDestroy() override;

    POPTOWN_COMPONENT_DECL(TweenRunner, Behaviour)
};

} // namespace engine
