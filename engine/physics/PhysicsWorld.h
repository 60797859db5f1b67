#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// The colliders and bodies of the running game, stepped by the frame model after FixedUpdate.
// A step integrates bodies, pushes them out of solid colliders, then raises, for every overlapping
// (body collider, other collider) pair with a trigger among them: Exit for pairs that ended, then,
// in order of the colliders' creation, Enter for pairs that began and Stay for pairs that go on.
// Callbacks go to the enabled behaviours of each side's object (and of the body's object when the
// collider sits below it), the body's side after the other; the first step of an overlap has Enter
// only. Every call re-checks both sides first, since any callback may switch off or destroy anything;
// a collider switched off or destroyed mid-overlap ends its pairs at once with Exit.
class PhysicsWorld {
public:
    // The world of the current runtime; a fresh runtime (Runtime::Reset) gets a fresh world.
    static PhysicsWorld& Current();

    void Step(float dt);
    // Sweeps a sphere from `origin` along `direction` up to `distance`; the nearest still collider.
    // A collider the sphere already overlaps at the start is hit at distance 0. Bodies are not hit.
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float distance,
                    RaycastHit& hit, bool hitTriggers = false);

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    size_t colliderCount() const { return colliders_.size(); }
    size_t overlapCount() const { return current_.size(); }

    // Collider and Rigidbody side.
    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(Rigidbody* rb);
    void Remove(Rigidbody* rb);

private:
    struct Pair {
        uint64_t bodyId = 0, otherId = 0; // instance ids: the stable order
        Ref<Collider> body, other;
        Ref<Rigidbody> rb;
        bool enteredOther = false, enteredBody = false;
        bool operator<(const Pair& o) const { return bodyId != o.bodyId ? bodyId < o.bodyId : otherId < o.otherId; }
        bool SameKey(const Pair& o) const { return bodyId == o.bodyId && otherId == o.otherId; }
    };
    // A pair as the search finds it, before any Ref is made: most pairs go on from the last step,
    // and only a new one is kept.
    struct Found {
        uint64_t bodyId = 0, otherId = 0;
        Collider* body = nullptr;
        Collider* other = nullptr;
        Rigidbody* rb = nullptr;
        bool operator<(const Found& o) const { return bodyId != o.bodyId ? bodyId < o.bodyId : otherId < o.otherId; }
    };
    // A callback to raise for the current pair of these ids (each call looks the pair up again).
    struct Event {
        uint64_t bodyId = 0, otherId = 0;
        bool enter = false; // else Stay
    };
    enum class Callback { Enter, Stay, Exit };

    void Clear();
    void Compact();
    // Copies every collider's world shape and bound for this step; a still collider keeps its copy.
    void RefreshShapes();
    // Takes the collider's exact shape into entry i, with what it came from.
    void TakeShape(size_t i, Collider* c);
    // The first entry from i on whose bounding sphere is not apart from (center, reach), or the
    // entry count; bodies' own entries (no bound) count only when `bodies` is set. An estimated
    // entry that may be near is made exact first, so the verdict is always the exact one's.
    size_t NextNear(size_t i, const glm::vec3& center, float reach, bool bodies) { return NextNear(i, center, reach, bodies, slack_.size()); }
    // The same among the entries before `end` (end when none).
    size_t NextNear(size_t i, const glm::vec3& center, float reach, bool bodies, size_t end);
    bool ExactBoundApart(size_t i, const glm::vec3& center, float reach);
    // Bounds entry i from its last exact shape when the lowest transform that was set since (the
    // collider's own or one above) moved by a translation alone; false when that does not hold
    // (the exact shape is needed). Reads the world's copies and the transforms, not the collider.
    bool EstimateBound(size_t i);
    // The same when the collider's own transform only turned (a spinning pickup) and its parent
    // moved at most by a translation: the bound takes the largest stretch the parent can give.
    bool EstimateTurned(size_t i);
    // Sets entry i's bound to its last exact centre moved by `delta`, with the rounding slack;
    // false when not finite.
    bool SetEstimate(size_t i, const glm::vec3& delta, float reach);
    void RefreshBodies();
    // Rebuilds the bodies' collider lists when anything they depend on changed since the last build.
    void KeepBodies();
    struct BodyColliders;
    void Integrate(Rigidbody& rb, const std::vector<Collider*>& own, float dt);
    void ResolveContacts(BodyColliders& body);
    void FindPairs(std::vector<Found>& out);
    // Adds the pair of body collider bc with entry i when they overlap and a trigger is among them.
    void FindPair(const BodyColliders& body, Collider* bc, const ColliderShape& mine, size_t i, std::vector<Found>& out);
    Pair* FindCurrent(uint64_t bodyId, uint64_t otherId);
    void DispatchEnterOrStay(const Event& e);
    void DispatchExit(const Pair& p);
    void EndPairsWhere(bool (*match)(const Pair&, const void*), const void* what);

    std::vector<Ref<Collider>> colliders_;
    std::vector<Ref<Rigidbody>> bodies_;
    struct BodyColliders {
        Rigidbody* rb = nullptr;
        uint64_t tree = 0; // the body's treeVersion() the list was built from
        std::vector<Collider*> colliders;
        // Per collider, the other entries its last contact pass found near and the shape they were
        // found for; they hold while the pass ended without a push (the body did not move since).
        struct Near {
            std::vector<uint32_t> entries;
            glm::vec3 center{0.0f};
            float reach = 0;
        };
        std::vector<Near> near;
        bool nearHolds = false;
        std::vector<uint32_t> tail; // a pass's entries beyond the last push, while the next pass runs
    };
    std::vector<BodyColliders> bodyColliders_;
    std::vector<ColliderShape> shapes_; // per entry of colliders_, this step
    // Per entry of colliders_, this step: the bounding sphere of the shape, one array per coordinate
    // so that a body's scan skips far colliders without touching them. The reach is the one tested:
    // below 0 for bodies' own entries (always tested), and with the slack added for an estimate.
    std::vector<float> nearX_, nearY_, nearZ_, nearReach_;
    // Per entry: above 0 for an estimate (the exact centre lies within slack of the one above).
    std::vector<float> slack_;
    void SetBound(size_t i, const glm::vec3& center, float reach, float slack = 0);
    // The first entry from i on (before n) whose tested bound is not apart from (center, reach), or n.
    size_t ScanNear(size_t i, size_t n, const glm::vec3& center, float reach, bool bodies) const;
    // Per entry of colliders_: what its copy in shapes_ came from, so that a collider whose matrix
    // and parameters did not change is not visited through its object (0: no copy).
    struct Source {
        const Transform* transform;
        uint64_t stamp;
        float key[6];
    };
    std::vector<Source> sources_;
    // Per entry: the placement the exact shape came from, the collider's transform first and then
    // its ancestors, to bound the shape without computing it while a moving ancestor carries it
    // far from every body (the colliders on the runner's plates).
    static constexpr int kPlacementDepth = 4;
    struct Placement {
        // What the walk up reads first, side by side.
        const Transform* transforms[kPlacementDepth];
        uint64_t versions[kPlacementDepth]; // placementVersion()
        // Then what every estimate reads.
        int depth = 0; // 0: nothing to estimate from
        float reach = 0;
        float magnitude = 0;  // the largest coordinate among the translations and the centre
        float slackScale = 0; // the rounding slack per unit of magnitude, for this depth
        float unturnedReach = -1; // for a turn of its own: the reach with unit axes (below 0: not yet asked)
        glm::vec3 center{0.0f};
        uint64_t stamps[kPlacementDepth]; // worldStamp() of each matrix below
        // The collider's own transform's values, for a change of its own.
        glm::vec3 localPosition{0.0f}, localScale{1.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::mat4 worlds[kPlacementDepth];
    };
    std::vector<Placement> placements_;
    // The last comparison of a moved transform's matrix with one it had (named by its stamp), for
    // the step's RefreshShapes: the colliders on one plate share it.
    struct Carried {
        const Transform* transform = nullptr;
        uint64_t thenStamp = 0;
        bool translated = false; // rotation and scale as they were
        glm::vec3 delta{0.0f};
    } carried_;
    // That comparison for the transform at `level` of a placement. A stamp names one matrix, so the
    // colliders carried by one plate compare it once.
    const Carried& CarriedAt(int level, const Placement& p) {
        if (carried_.transform != p.transforms[level] || carried_.thenStamp != p.stamps[level]) Carry(level, p);
        return carried_;
    }
    void Carry(int level, const Placement& p);
    bool sourcesValid_ = false; // false once entries joined, left or moved
    // Collider::shapeParamsVersion_ when the last step's copies were checked: while it holds, every
    // copy's parameters are the collider's, and still colliders are not visited at all.
    uint64_t paramsSeen_ = UINT64_MAX;
    // Per entry: whether it is a body's own (its bodyStep_ is membership_), for the membership it names.
    std::vector<uint8_t> bodyEntry_;
    std::vector<uint32_t> bodyEntries_; // the entries with bodyEntry_ set
    uint64_t bodyEntryFor_ = UINT64_MAX;
    std::vector<Pair> current_;         // sorted
    // A step's pair lists, kept between steps so that a step allocates nothing once they have grown;
    // a deque, so that a step run from a callback takes the next level and leaves these in place.
    struct Scratch {
        std::vector<Found> found;
        std::vector<Pair> ended, next;
        std::vector<Event> events;
    };
    std::deque<Scratch> scratch_;
    size_t stepDepth_ = 0;
    uint64_t membership_ = 0;
    // The lists hold until a collider or body joins or leaves or the object tree under a body changes.
    bool bodiesValid_ = false;
    friend class Collider;
    // Set when a collider is freed while still listed (only Compact clears it).
    static inline bool freedListed_ = false;
    std::weak_ptr<int> attachment_;     // expires with the runtime the world is hooked into
};

} // namespace engine
