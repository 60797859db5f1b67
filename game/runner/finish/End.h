#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"

namespace engine {
class GameObject;
}

// The plain finish line: the level is won when the character crosses it.
class End : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> effectRoot;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    POPTOWN_COMPONENT_DECL(End, engine::Behaviour, effectRoot)
};
