#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/ReflectDecl.h"

// A developer aid kept for scenes that carry it; its operations do nothing in a player's game.
class DevHelper : public engine::Behaviour {
public:
    int money = 10000;
    int level = 1;

    void GainMoney() {}
    void SetLevel() {}
    void ClearGuide() {}

    POPTOWN_COMPONENT_DECL(DevHelper, engine::Behaviour, money, level, GainMoney, SetLevel, ClearGuide)
};
