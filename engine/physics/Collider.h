#pragma once
#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/FloatBits.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ReflectDecl.h"

namespace engine {

class Rigidbody;

// A collider's volume in world space: an oriented box or a sphere.
struct ColliderShape {
    enum class Kind { Box, Sphere } kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; // unit box axes
    glm::vec3 halfSize{0.5f};                              // box half extents along the axes
    float radius = 0.5f;                                   // sphere
};

// Whether two collider keys are the same bit for bit; one float at a time, since a key just built
// on the stack and read back in wider pieces stalls.
inline bool SameShapeKey(const float (&a)[6], const float (&b)[6]) {
    uint32_t d = 0;
    for (int i = 0; i < 6; ++i) d |= FloatBits(a[i]) ^ FloatBits(b[i]);
    return d == 0;
}

// The last world shape of a collider and what it came from, compared bit for bit: a collider that
// did not move gives the very same shape without the arithmetic. A matrix with the same stamp is
// the same matrix, so the comparison is needed only after a recompute.
struct ColliderShapeCache {
    bool Holds(const glm::mat4& m, uint64_t mStamp, const float (&k)[6]) {
        if (!valid || !SameShapeKey(key, k)) return false;
        if (mStamp == stamp) return true;
        if (std::memcmp(&matrix, &m, sizeof matrix) != 0) return false;
        stamp = mStamp;
        return true;
    }
    void Keep(const glm::mat4& m, uint64_t mStamp, const float (&k)[6], const ColliderShape& s) {
        valid = true;
        matrix = m;
        stamp = mStamp;
        std::memcpy(key, k, sizeof key);
        shape = s;
        reach = s.kind == ColliderShape::Kind::Sphere ? s.radius : glm::length(s.halfSize);
    }
    bool valid = false;
    uint64_t stamp = 0;
    glm::mat4 matrix{1.0f};
    float key[6] = {};
    ColliderShape shape;
    float reach = 0; // the bounding radius of the shape
};

// A solid or trigger volume. It takes part in physics while it is enabled and its object active;
// switching it off (or destroying it) ends its overlaps at once with OnTriggerExit.
class Collider : public Behaviour {
public:
    bool isTrigger = false;
    // The centre in the object's space (stored last, below). The shape's parameters change only
    // through the setters (or reflection, which stamps too), so the world need not look at them.
    const glm::vec3& GetCenter() const { return center; }
    void SetCenter(const glm::vec3& c) { center = c, ++shapeParamsVersion_; }

    // The world volume from the object's placement (rotation and scale honoured).
    virtual ColliderShape WorldShape() const = 0;
    // What WorldShape() gives, without the call while neither the matrix nor the parameters changed.
    const ColliderShape& CurrentShape() const {
        float key[6];
        ShapeKey(key);
        const Transform* t = transform();
        if (!(shapeCache_.valid && t->worldMatrixCurrent() && t->worldStamp() == shapeCache_.stamp &&
              SameShapeKey(shapeCache_.key, key)))
            WorldShape();
        return shapeCache_.shape;
    }
    // The body this collider moves with (on its object or a parent), or null for a still collider.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Collider() override;

    POPTOWN_COMPONENT_DECL(Collider, Behaviour, isTrigger, center)

protected:
    // The centre, then the kind's own parameters (a box's size, a sphere's radius), zero-filled.
    void ShapeKey(float (&k)[6]) const {
        k[0] = center.x, k[1] = center.y, k[2] = center.z;
        for (int i = 0; i < 3; ++i) k[3 + i] = i < extentCount_ ? extent_[i] : 0.0f;
    }
    // Raised by every change of any collider's centre or parameters.
    static inline uint64_t shapeParamsVersion_ = 0;
    // The type info with every field write raising shapeParamsVersion_ (for each kind's own).
    static TypeInfo StampingWrites(TypeInfo info);
    // Set by each kind to its parameters, so the cache is checked without a virtual call.
    const float* extent_ = nullptr;
    int extentCount_ = 0;
    mutable ColliderShapeCache shapeCache_;

private:
    friend class PhysicsWorld;
    size_t slot_ = SIZE_MAX;      // index in the world's list
    uint64_t bodyStep_ = 0;       // the step in which it was last found under a body
    Rigidbody* stepBody_ = nullptr;

protected:
    // Last, so that it sits next to the step's other reads: bodyStep_ above and the kind's
    // parameters, which follow it in the derived class.
    glm::vec3 center{0.0f};
};

} // namespace engine
