/*
 * Computes a sphere's world shape from its transform and reuses the kept copy while CachedShape
 * still accepts the matrix and its stamp.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/reflect/Reflect.h"
#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

ColliderShape SphereCollider::WorldShape() const {
    const Transform* t = transform();
    const glm::mat4& m = t->localToWorldMatrix();
    if (const ColliderShape* kept = CachedShape(m, t->worldStamp())) return *kept;
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = glm::vec3(m * glm::vec4(center, 1.0f));
    // The lengths of the first three columns are the axis scales. The shape must stay a sphere, so
    // the largest one counts: scales 1, 2 and 3 with radius 0.5 give 1.5.
    const float scale = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    // A negative radius counts by its size, so the world radius is not below 0.
    s.radius = std::abs(radius) * scale;
    KeepShape(m, t->worldStamp(), s);
    return s;
}

// As POPTOWN_REFLECT, with the fields' writes stamped.
const TypeInfo& SphereCollider::StaticTypeInfo() {
    static const TypeInfo info = StampingWrites(BuildTypeInfo<SphereCollider>(
        "SphereCollider", &ReflectedBase_::StaticTypeInfo(), [](TypeBuilder<SphereCollider>& b) { ReflectMembers_(b); }));
    return info;
}

} // namespace engine
