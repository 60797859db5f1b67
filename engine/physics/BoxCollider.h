#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` around `center`, in the object's space.
class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};

    ColliderShape WorldShape() const override;

    POPTOWN_COMPONENT_DECL(BoxCollider, Collider, size)
};

} // namespace engine
