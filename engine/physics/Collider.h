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

// Whether n floats are the same bit for bit, read one at a time: a value just stored in narrower
// pieces and read back wider stalls.
inline bool SameFloats(const float* a, const float* b, int n) {
    uint32_t d = 0;
    for (int i = 0; i < n; ++i) d |= FloatBits(a[i]) ^ FloatBits(b[i]);
    return d == 0;
}

// The last world shape of a collider and what it came from, compared bit for bit: a collider that
// did not move gives the very same shape without the arithmetic, and one whose matrix differs in
// the translation alone keeps its extent (axes, half sizes, radius), so only its centre is new.
struct ColliderShapeCache {
    enum class Match { None, Moved, Same };
    // Against a matrix and its stamp (a matrix with the same stamp is the same matrix), once the
    // parameters are known to be the key's.
    Match Compare(const glm::mat4& m, uint64_t mStamp) {
        if (mStamp == stamp) return Match::Same;
        if (!SameFloats(&matrix[0][0], &m[0][0], 12) || !SameFloats(&matrix[3][3], &m[3][3], 1)) return Match::None;
        if (!SameFloats(&matrix[3][0], &m[3][0], 3)) return Match::Moved;
        stamp = mStamp;
        return Match::Same;
    }
    // The shape of a match that Moved: the kept one at its new centre.
    const ColliderShape& Move(const glm::mat4& m, uint64_t mStamp, const glm::vec3& center) {
        matrix = m;
        stamp = mStamp;
        shape.center = center;
        return shape;
    }
    void Keep(const glm::mat4& m, uint64_t mStamp, const ColliderShape& s) {
        valid = true;
        matrix = m;
        stamp = mStamp;
        shape = s;
        reach = s.kind == ColliderShape::Kind::Sphere ? s.radius : glm::length(s.halfSize);
    }
    bool valid = false;
    uint64_t stamp = 0;
    glm::mat4 matrix{1.0f};
    float key[6] = {}; // the collider's ShapeKey() the shape came from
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
        const Transform* t = transform();
        if (!(shapeCache_.valid && t->worldMatrixCurrent() && t->worldStamp() == shapeCache_.stamp && KeyIs(shapeCache_.key)))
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
    // Whether ShapeKey() would give k, bit for bit, without building a key to compare.
    bool KeyIs(const float (&k)[6]) const {
        auto differ = [](float a, float b) { return FloatBits(a) ^ FloatBits(b); };
        uint32_t d = differ(center.x, k[0]) | differ(center.y, k[1]) | differ(center.z, k[2]);
        for (int i = 0; i < 3; ++i) d |= differ(i < extentCount_ ? extent_[i] : 0.0f, k[3 + i]);
        return d == 0;
    }
    // The shape of the cache when it holds for matrix m (null when it must be computed), after
    // moving it to m's translation when only that changed; what WorldShape() starts with.
    const ColliderShape* CachedShape(const glm::mat4& m, uint64_t mStamp) const {
        if (!shapeCache_.valid || !KeyIs(shapeCache_.key)) return nullptr;
        switch (shapeCache_.Compare(m, mStamp)) {
        case ColliderShapeCache::Match::Same: return &shapeCache_.shape;
        case ColliderShapeCache::Match::Moved: return &shapeCache_.Move(m, mStamp, glm::vec3(m * glm::vec4(center, 1.0f)));
        case ColliderShapeCache::Match::None: break;
        }
        return nullptr;
    }
    // Keeps a computed shape with what it came from.
    void KeepShape(const glm::mat4& m, uint64_t mStamp, const ColliderShape& s) const {
        shapeCache_.Keep(m, mStamp, s);
        ShapeKey(shapeCache_.key);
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
