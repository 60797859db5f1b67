/*
 * Builds the box's world shape from its matrix, going through the cache in Collider so that the
 * arithmetic runs only when the matrix's linear part or the parameters changed.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/reflect/Reflect.h"
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

ColliderShape BoxCollider::WorldShape() const {
    const Transform* t = transform();
    const glm::mat4& m = t->localToWorldMatrix();
    if (const ColliderShape* kept = CachedShape(m, t->worldStamp())) return *kept;
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = glm::vec3(m * glm::vec4(center, 1.0f));
    for (int i = 0; i < 3; ++i) {
        glm::vec3 col(m[i]);
        const float len = glm::length(col);
        // An axis scaled to zero has no direction, so a unit axis stands in and avoids dividing by
        // zero.
        s.axes[i] = len > 0 ? col / len : glm::vec3(i == 0, i == 1, i == 2);
        // Size 2 under scale 3 gives a half size of 3; a negative size counts as positive.
        s.halfSize[i] = std::abs(size[i]) * 0.5f * len;
    }
    KeepShape(m, t->worldStamp(), s);
    return s;
}

// As POPTOWN_REFLECT, with the fields' writes stamped.
const TypeInfo& BoxCollider::StaticTypeInfo() {
    static const TypeInfo info = StampingWrites(BuildTypeInfo<BoxCollider>(
        "BoxCollider", &ReflectedBase_::StaticTypeInfo(), [](TypeBuilder<BoxCollider>& b) { ReflectMembers_(b); }));
    return info;
}

} // namespace engine
