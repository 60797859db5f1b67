#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` around `center`, in the object's space.
class BoxCollider : public Collider {
public:
    BoxCollider() { extent_ = glm::value_ptr(size), extentCount_ = 3; }
    glm::vec3 size{1.0f};

    ColliderShape WorldShape() const override;

    POPTOWN_COMPONENT_DECL(BoxCollider, Collider, size)
};

} // namespace engine
