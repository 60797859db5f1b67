#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` around `center`, in the object's space.
class BoxCollider : public Collider {
public:
    BoxCollider() { extent_ = glm::value_ptr(size), extentCount_ = 3; }
    const glm::vec3& GetSize() const { return size; }
    void SetSize(const glm::vec3& s) { size = s, ++shapeParamsVersion_; }

    ColliderShape WorldShape() const override;

    POPTOWN_COMPONENT_DECL(BoxCollider, Collider, size)

private:
    glm::vec3 size{1.0f};
};

} // namespace engine
