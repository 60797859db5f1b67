#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` around `center`; the object's largest scale scales the radius.
class SphereCollider : public Collider {
public:
    SphereCollider() { extent_ = &radius, extentCount_ = 1; }
    float GetRadius() const { return radius; }
    void SetRadius(float r) { radius = r, ++shapeParamsVersion_; }

    ColliderShape WorldShape() const override;

    POPTOWN_COMPONENT_DECL(SphereCollider, Collider, radius)

private:
    float radius = 0.5f;
};

} // namespace engine
