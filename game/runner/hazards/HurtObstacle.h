#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/ReflectDecl.h"

// An obstacle on the track: running into it costs 30 % of the score; it stays.
class HurtObstacle : public engine::Behaviour {
public:
    static constexpr const char* effectPath = "Assets/PackResources/Effect/PlayerFX/ScoreDownEffect.prefab";
    void OnTriggerEnter(engine::Collider& other) override;
    POPTOWN_COMPONENT_DECL(HurtObstacle, engine::Behaviour)
};
