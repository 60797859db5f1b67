/*
 * Forwards each call to the world that PhysicsWorld::Current() gives at that moment and keeps no
 * state; gravity lives in that world and returns to its default when the world is cleared.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float distance,
                         RaycastHit& hit, bool hitTriggers) {
    return PhysicsWorld::Current().SphereCast(origin, radius, direction, distance, hit, hitTriggers);
}
glm::vec3 Physics::gravity() { return PhysicsWorld::Current().gravity; }
void Physics::SetGravity(const glm::vec3& g) { PhysicsWorld::Current().gravity = g; }

} // namespace engine
