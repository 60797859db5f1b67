#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/ReflectDecl.h"

// A loose popcorn piece: spins, and adds a little to the score when picked up.
class SmallPopcorn : public engine::Behaviour {
public:
    static constexpr const char* effectPath = "Assets/PackResources/Effect/PlayerFX/GetPopcornEffect.prefab";
    float speed = 0;
    int sco = 0;

    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // What a piece adds at this score: 1 up to 100, else 1 % truncated.
    static int Gain(int score) { return score <= 100 ? 1 : static_cast<int>(static_cast<float>(score) * 0.01f); }

    POPTOWN_COMPONENT_DECL(SmallPopcorn, engine::Behaviour, speed, sco)
};
