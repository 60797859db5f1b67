#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/ReflectDecl.h"

// Applies the end-of-level ability factor when its object is switched on (once per won level).
class SetScoreByAbility : public engine::Behaviour {
public:
    void OnEnable() override;
    POPTOWN_COMPONENT_DECL(SetScoreByAbility, engine::Behaviour)
};
