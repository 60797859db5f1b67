#pragma once
#include "engine/core/Routine.h"
#include "engine/reflect/ReflectDecl.h"
#include "game/core/MonoSingleton.h"

// Keeps the short cool-down between two vibrations (game time: it stands still at time scale 0).
class MonoFuncMgr : public MonoSingleton<MonoFuncMgr> {
public:
    float vibraOffTime = 0.02f;

    void StartVibrationCooldown();
    engine::Routine CheckVibration();
    void OnDisable() override;

    POPTOWN_COMPONENT_DECL(MonoFuncMgr, MonoSingleton<MonoFuncMgr>, vibraOffTime, StartVibrationCooldown)
};
