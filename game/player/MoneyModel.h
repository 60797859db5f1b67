#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"

namespace engine {
class GameObject;
}

// A coin in flight: a curved arc to its target, bending toward the target's current position each frame.
class MoneyModel : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> target;
    bool canMove = false;
    float moveSpeed = 1;
    float height = 0;
    glm::vec3 midPoint{0, 0, 0};
    glm::vec3 P{0, 0, 0};
    float t = 0;

    void Move(engine::GameObject* target);
    // Back at rest as a coin just made from the prefab; taken outside a fixed step, it waits for
    // the next frame's pass as a new behaviour would.
    void Rest();
    void Update() override;

private:
    friend class CoinPool;
    int64_t waitFrame_ = -1;
    // Made by the coin pool (an instance of the money template, never released on its own): it goes
    // back to the pool on landing without asking the asset records.
    bool pooled_ = false;

public:
    POPTOWN_COMPONENT_DECL(MoneyModel, engine::Behaviour, moveSpeed, height)
};
