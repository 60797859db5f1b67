#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/ReflectDecl.h"

// An effect that hides itself `time` seconds after each activation (the hub shows it again).
class EffectModel : public engine::Behaviour {
public:
    float time = 0.5f;

    void OnEnable() override { Invoke("SetFalse", time); }
    void OnDestroy() override;
    void SetFalse();

    POPTOWN_COMPONENT_DECL(EffectModel, engine::Behaviour, time, SetFalse)
};
