#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"
#include "game/runner/track/Door.h"

// A trigger between two gates: the character goes into exactly the gate on its side.
class Wall : public engine::Behaviour {
public:
    engine::Ref<Door> obLeft, obRight;

    void OnTriggerEnter(engine::Collider& other) override;

    POPTOWN_COMPONENT_DECL(Wall, engine::Behaviour, obLeft, obRight)
};
