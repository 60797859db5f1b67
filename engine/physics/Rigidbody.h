#pragma once
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ReflectDecl.h"

namespace engine {

enum class ForceMode {
    Force,          // continuous, scaled by mass, over the next physics step
    Acceleration,   // continuous, ignoring mass
    Impulse,        // at once, scaled by mass
    VelocityChange, // at once, ignoring mass
};

// A body moved by physics: velocity, forces and mass. Gravity is off unless `useGravity` is set
// (the game applies its own downward force). Its colliders (on its object and below) are pushed
// out of solid colliders and raise trigger callbacks. Only the sweep that keeps a fast body from
// passing through thin solids treats a body's box as the sphere of its longest half extent.
class Rigidbody : public Behaviour {
public:
    float mass = 1.0f;
    glm::vec3 velocity{0.0f};
    bool useGravity = false;
    bool isKinematic = false; // moved by its transform only; still raises triggers

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    glm::vec3 position() const;
    // The force gathered for the next step (cleared by the step).
    const glm::vec3& pendingForce() const { return force_; }

    void OnEnable() override;
    void OnDisable() override;

    POPTOWN_COMPONENT_DECL(Rigidbody, Behaviour, mass, velocity, useGravity, isKinematic)

private:
    friend class PhysicsWorld;
    glm::vec3 force_{0.0f}; // acceleration to apply in the next step
    size_t slot_ = SIZE_MAX;
};

} // namespace engine
