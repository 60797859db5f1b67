#pragma once
#include <glm/glm.hpp>

#include "engine/physics/RaycastHit.h"

namespace engine {

// Queries over the current physics world.
class Physics {
public:
    // The nearest still collider a sphere of `radius` meets moving from `origin` along `direction`
    // up to `distance` (triggers only when asked). Overlapped at the start counts as distance 0.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float distance,
                           RaycastHit& hit, bool hitTriggers = false);
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);
};

} // namespace engine
