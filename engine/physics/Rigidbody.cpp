/*
 * Turns pushes into acceleration or velocity on a body, and keeps the body listed in the current
 * physics world while it is enabled.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/reflect/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    // A mass of zero or below counts as 1, so the divisions below stay finite.
    const float m = mass > 0 ? mass : 1.0f;
    // The continuous modes gather in force_ until the next step, the other two change velocity at
    // once: with mass 2, a force of 10 adds 5 either way.
    switch (mode) {
    case ForceMode::Force: force_ += force / m; break;
    case ForceMode::Acceleration: force_ += force; break;
    case ForceMode::Impulse: velocity += force / m; break;
    case ForceMode::VelocityChange: velocity += force; break;
    }
}

glm::vec3 Rigidbody::position() const { return transform()->position(); }

void Rigidbody::OnEnable() {
    if (mass <= 0) Log::Warning("Rigidbody: mass must be above 0; using 1 on " + gameObject()->name());
    PhysicsWorld::Current().Add(this);
}
void Rigidbody::OnDisable() { PhysicsWorld::Current().Remove(this); }

POPTOWN_REFLECT(Rigidbody)

} // namespace engine
