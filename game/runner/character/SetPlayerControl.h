#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/ReflectDecl.h"

// Hands control to the player when switched on in a running level; opens the settlement when
// switched off after a win.
class SetPlayerControl : public engine::Behaviour {
public:
    void OnEnable() override { SetControl(); }
    void OnDisable() override { SetNoControl(); }
    void SetControl();
    void SetNoControl();

    POPTOWN_COMPONENT_DECL(SetPlayerControl, engine::Behaviour, SetControl, SetNoControl)
};
