#pragma once
#include <glm/glm.hpp>

namespace engine {

class Collider;
class Transform;

// What a cast hit: the collider, the contact point and surface normal, and how far the cast went.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0;
    Transform* transform() const;
};

} // namespace engine
