#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <deque>
#include <cmath>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// An object queued for destruction still takes part until it is gone (its object then takes no callbacks).
bool Participates(const Collider* c) { return c && c->IsAlive() && c->isActiveAndEnabled(); }

// For sweeping a fast body: a box counts as the sphere around its longest half extent.
ColliderShape AsSphere(ColliderShape s) {
    if (s.kind == ColliderShape::Kind::Box) {
        s.radius = std::max({s.halfSize.x, s.halfSize.y, s.halfSize.z});
        s.kind = ColliderShape::Kind::Sphere;
    }
    return s;
}

float BoundingRadius(const ColliderShape& s) {
    return s.kind == ColliderShape::Kind::Sphere ? s.radius : glm::length(s.halfSize);
}

// Whether two bounding spheres do not overlap, computed as every overlap and penetration test
// below starts (the same operations, so the same verdict): such a pair is not tested further.
bool BoundsApart(const glm::vec3& ca, float ra, const glm::vec3& cb, float rb) {
    const float reach = ra + rb;
    const glm::vec3 d = ca - cb;
    return glm::dot(d, d) >= reach * reach;
}

glm::vec3 ClosestOnBox(const ColliderShape& box, const glm::vec3& p) {
    const glm::vec3 d = p - box.center;
    glm::vec3 q = box.center;
    for (int i = 0; i < 3; ++i) q += box.axes[i] * std::clamp(glm::dot(d, box.axes[i]), -box.halfSize[i], box.halfSize[i]);
    return q;
}

float DistanceToShape(const ColliderShape& s, const glm::vec3& p) {
    if (s.kind == ColliderShape::Kind::Sphere) return std::max(0.0f, glm::length(p - s.center) - s.radius);
    return glm::length(p - ClosestOnBox(s, p));
}

// Overlap of a body sphere with a shape (touching is not overlapping).
bool SphereOverlaps(const ColliderShape& sphere, const ColliderShape& s) {
    const float reach = sphere.radius + BoundingRadius(s);
    const glm::vec3 d = sphere.center - s.center;
    if (glm::dot(d, d) >= reach * reach) return false;
    if (s.kind == ColliderShape::Kind::Sphere) return true;
    const glm::vec3 diff = sphere.center - ClosestOnBox(s, sphere.center);
    return glm::dot(diff, diff) < sphere.radius * sphere.radius;
}

// The smallest move that takes the sphere out of the solid shape; false when they do not overlap.
bool SpherePenetration(const ColliderShape& sphere, const ColliderShape& s, glm::vec3& push) {
    if (s.kind == ColliderShape::Kind::Sphere) {
        if (!SphereOverlaps(sphere, s)) return false;
        glm::vec3 d = sphere.center - s.center;
        const float len = glm::length(d);
        const glm::vec3 n = len > 1e-6f ? d / len : glm::vec3(0, 1, 0);
        push = n * (sphere.radius + s.radius - len);
        return true;
    }
    // SphereOverlaps's test, keeping the closest point for the push.
    const float reach = sphere.radius + BoundingRadius(s);
    const glm::vec3 apart = sphere.center - s.center;
    if (glm::dot(apart, apart) >= reach * reach) return false;
    const glm::vec3 q = ClosestOnBox(s, sphere.center);
    const glm::vec3 diff = sphere.center - q;
    if (!(glm::dot(diff, diff) < sphere.radius * sphere.radius)) return false;
    const float len = glm::length(diff);
    if (len > 1e-6f) {
        push = diff / len * (sphere.radius - len);
        return true;
    }
    // Centre inside the box: out through the nearest face.
    const glm::vec3 d = sphere.center - s.center;
    int best = 0;
    float bestDepth = INFINITY;
    for (int i = 0; i < 3; ++i) {
        const float depth = s.halfSize[i] - std::abs(glm::dot(d, s.axes[i]));
        if (depth < bestDepth) bestDepth = depth, best = i;
    }
    const float side = glm::dot(d, s.axes[best]) < 0 ? -1.0f : 1.0f;
    push = s.axes[best] * side * (bestDepth + sphere.radius);
    return true;
}

// Two boxes by separating axes; `push` moves `a` out of `b` along the axis of least overlap.
bool BoxPenetration(const ColliderShape& a, const ColliderShape& b, glm::vec3& push) {
    glm::vec3 axes[15];
    int n = 0;
    for (int i = 0; i < 3; ++i) axes[n++] = a.axes[i];
    for (int i = 0; i < 3; ++i) axes[n++] = b.axes[i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const glm::vec3 c = glm::cross(a.axes[i], b.axes[j]);
            if (glm::dot(c, c) > 1e-8f) axes[n++] = glm::normalize(c);
        }
    const glm::vec3 d = b.center - a.center;
    float best = INFINITY;
    for (int k = 0; k < n; ++k) {
        const glm::vec3& l = axes[k];
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += std::abs(glm::dot(a.axes[i], l)) * a.halfSize[i];
            rb += std::abs(glm::dot(b.axes[i], l)) * b.halfSize[i];
        }
        const float along = glm::dot(d, l);
        const float overlap = ra + rb - std::abs(along);
        if (overlap <= 0) return false;
        if (overlap < best) best = overlap, push = (along > 0 ? -l : l) * overlap;
    }
    return true;
}

// Any two shapes; `push` moves `a` out of `b`.
bool Penetration(const ColliderShape& a, const ColliderShape& b, glm::vec3& push) {
    if (a.kind == ColliderShape::Kind::Sphere) return SpherePenetration(a, b, push);
    if (b.kind == ColliderShape::Kind::Sphere) {
        if (!SpherePenetration(b, a, push)) return false;
        push = -push;
        return true;
    }
    const float reach = BoundingRadius(a) + BoundingRadius(b);
    const glm::vec3 d = a.center - b.center;
    if (glm::dot(d, d) >= reach * reach) return false;
    return BoxPenetration(a, b, push);
}

bool Overlaps(const ColliderShape& a, const ColliderShape& b) {
    if (a.kind == ColliderShape::Kind::Sphere) return SphereOverlaps(a, b);
    if (b.kind == ColliderShape::Kind::Sphere) return SphereOverlaps(b, a);
    glm::vec3 push;
    return Penetration(a, b, push);
}

// The outward surface normal of a shape at a point on (or near) it; `dir` decides when unclear.
glm::vec3 SurfaceNormal(const ColliderShape& s, const glm::vec3& p, const glm::vec3& dir) {
    const glm::vec3 d = s.kind == ColliderShape::Kind::Sphere ? p - s.center : p - ClosestOnBox(s, p);
    const float len = glm::length(d);
    return len > 1e-6f ? d / len : -dir;
}

// First t in [0, maxT] at which a sphere moving from `o` along unit `dir` touches the shape; < 0 if none.
float Sweep(const ColliderShape& s, const glm::vec3& o, const glm::vec3& dir, float r, float maxT) {
    // Quick reject: the segment never comes near the shape's bounding sphere.
    const float reach = r + BoundingRadius(s);
    const float along = std::clamp(glm::dot(s.center - o, dir), 0.0f, maxT);
    const glm::vec3 near = o + dir * along - s.center;
    if (glm::dot(near, near) > reach * reach) return -1;
    if (s.kind == ColliderShape::Kind::Sphere) {
        const glm::vec3 m = o - s.center;
        const float rr = r + s.radius;
        const float c = glm::dot(m, m) - rr * rr;
        if (c <= 0) return 0;
        const float b = glm::dot(m, dir);
        const float disc = b * b - c;
        if (b > 0 || disc < 0) return -1;
        const float t = -b - std::sqrt(disc);
        return t <= maxT ? std::max(0.0f, t) : -1;
    }
    // The distance from a moving point to a box is convex in t: find its minimum, then the first root.
    auto f = [&](float t) { return DistanceToShape(s, o + dir * t) - r; };
    if (f(0) <= 0) return 0;
    float lo = 0, hi = maxT;
    for (int i = 0; i < 48; ++i) {
        const float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (f(m1) < f(m2))
            hi = m2;
        else
            lo = m1;
    }
    float tMin = (lo + hi) / 2;
    if (f(tMin) > 0) return -1;
    lo = 0, hi = tMin;
    for (int i = 0; i < 48; ++i) {
        const float mid = (lo + hi) / 2;
        (f(mid) > 0 ? lo : hi) = mid;
    }
    return hi;
}

// Snapshot lists for ForEachReceiver, one per nesting level (a callback may end pairs, whose Exit
// callbacks run inside it), kept so that a dispatch allocates nothing once they have grown.
struct ReceiverLists {
    std::deque<std::vector<Ref<Behaviour>>> levels; // a deque: a deeper level leaves the others in place
    size_t depth = 0;
};
ReceiverLists& Receivers() {
    static ReceiverLists lists;
    return lists;
}

// Calls every live behaviour of the object that has `callback`; re-checked before each call, since
// a callback may switch off or destroy anything (this object included). A behaviour without the
// callback cannot get it back, so it is left out of the snapshot.
template <class F>
void ForEachReceiver(const Ref<GameObject>& object, uint8_t callback, F&& call) {
    GameObject* go = object.get();
    if (!go) return;
    ReceiverLists& lists = Receivers();
    if (lists.depth == lists.levels.size()) lists.levels.emplace_back();
    std::vector<Ref<Behaviour>>& list = lists.levels[lists.depth]; // callbacks may add or remove components
    list.clear();
    for (auto& c : go->components())
        if (auto* b = c->asBehaviour(); b && b->HasTriggerCallback(callback)) list.emplace_back(b);
    if (list.empty()) return;
    ++lists.depth;
    struct Leave {
        ReceiverLists& lists;
        std::vector<Ref<Behaviour>>& list;
        ~Leave() { --lists.depth, list.clear(); }
    } leave{lists, list};
    for (size_t i = 0; i < list.size(); ++i) {
        go = object.get();
        Behaviour* b = list[i].get();
        if (!go || !go->activeInHierarchy() || go->destroyQueued()) return;
        if (!b || !b->isActiveAndEnabled() || !b->awakened()) continue;
        call(*b);
    }
}

Ref<GameObject> ObjectOf(Component* c) { return Ref<GameObject>(c ? c->gameObject() : nullptr); }

} // namespace

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

PhysicsWorld& PhysicsWorld::Current() {
    // Never destroyed: colliders may leave during static teardown.
    static PhysicsWorld* world = new PhysicsWorld();
    if (world->attachment_.expired()) {
        world->Clear();
        auto token = std::make_shared<int>(0);
        world->attachment_ = token;
        Runtime::Get().onPhysicsStep.Add([token] { PhysicsWorld::Current().Step(Time::fixedDeltaTime()); });
    }
    return *world;
}

void PhysicsWorld::Clear() {
    colliders_.clear();
    bodies_.clear();
    bodyColliders_.clear();
    shapes_.clear();
    slack_.clear();
    bodyEntry_.clear();
    bodyEntryFor_ = UINT64_MAX;
    nearX_.clear(), nearY_.clear(), nearZ_.clear(), nearReach_.clear();
    sources_.clear();
    current_.clear();
    bodiesValid_ = sourcesValid_ = false;
    gravity = glm::vec3(0.0f, -9.81f, 0.0f);
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Add(Collider* c) {
    bodiesValid_ = sourcesValid_ = false;
    if (c->slot_ < colliders_.size() && colliders_[c->slot_].UnsafePtr() == c) return;
    c->slot_ = colliders_.size();
    colliders_.emplace_back(c);
}

void PhysicsWorld::Add(Rigidbody* rb) {
    bodiesValid_ = false;
    if (rb->slot_ < bodies_.size() && bodies_[rb->slot_].UnsafePtr() == rb) return;
    rb->slot_ = bodies_.size();
    bodies_.emplace_back(rb);
}

void PhysicsWorld::Remove(Collider* c) {
    bodiesValid_ = sourcesValid_ = false;
    if (c->slot_ < colliders_.size() && colliders_[c->slot_].UnsafePtr() == c) {
        colliders_[c->slot_] = colliders_.back();
        if (Collider* moved = colliders_[c->slot_].UnsafePtr()) moved->slot_ = c->slot_;
        colliders_.pop_back();
    }
    c->slot_ = SIZE_MAX;
    EndPairsWhere([](const Pair& p, const void* w) { return p.body.UnsafePtr() == w || p.other.UnsafePtr() == w; }, c);
}

void PhysicsWorld::Remove(Rigidbody* rb) {
    bodiesValid_ = false;
    if (rb->slot_ < bodies_.size() && bodies_[rb->slot_].UnsafePtr() == rb) {
        bodies_[rb->slot_] = bodies_.back();
        if (Rigidbody* moved = bodies_[rb->slot_].UnsafePtr()) moved->slot_ = rb->slot_;
        bodies_.pop_back();
    }
    rb->slot_ = SIZE_MAX;
    EndPairsWhere([](const Pair& p, const void* w) { return p.rb.UnsafePtr() == w; }, rb);
}

void PhysicsWorld::EndPairsWhere(bool (*match)(const Pair&, const void*), const void* what) {
    std::vector<Pair> ended;
    std::erase_if(current_, [&](const Pair& p) {
        if (!match(p, what)) return false;
        ended.push_back(p);
        return true;
    });
    for (auto& p : ended) DispatchExit(p);
}

void PhysicsWorld::Compact() {
    // Entries of objects freed without leaving (switched while a prefab was being built).
    auto drop = [this](auto& list) {
        bodiesValid_ = sourcesValid_ = false;
        std::erase_if(list, [](const auto& r) { return !r; });
        for (size_t i = 0; i < list.size(); ++i) list[i]->slot_ = i;
    };
    // A collider that is freed while listed says so; only then is its list scanned.
    if (freedListed_ && std::any_of(colliders_.begin(), colliders_.end(), [](auto& r) { return !r; })) drop(colliders_);
    freedListed_ = false;
    if (std::any_of(bodies_.begin(), bodies_.end(), [](auto& r) { return !r; })) drop(bodies_);
}

void PhysicsWorld::KeepBodies() {
    bool valid = bodiesValid_;
    // Enabling and disabling go through Add and Remove; this catches what a prefab being built skips.
    // A list depends on the object tree under its body only.
    for (size_t i = 0; valid && i < bodyColliders_.size(); ++i) {
        valid = bodyColliders_[i].rb->isActiveAndEnabled() &&
                bodyColliders_[i].tree == bodyColliders_[i].rb->transform()->treeVersion();
        for (Collider* c : bodyColliders_[i].colliders) valid = valid && Participates(c);
    }
    if (!valid) RefreshBodies();
}

void PhysicsWorld::RefreshBodies() {
    bodiesValid_ = true;
    ++membership_;
    // The lists are refilled in place, keeping what they have grown to (the runner's body tree
    // changes with every bucket of popcorn it carries).
    size_t used = 0;
    for (auto& r : bodies_) {
        Rigidbody* rb = r.get();
        if (!rb || !rb->isActiveAndEnabled()) continue;
        if (used == bodyColliders_.size()) bodyColliders_.emplace_back();
        BodyColliders& bc = bodyColliders_[used++];
        bc.rb = rb, bc.tree = rb->transform()->treeVersion(), bc.nearHolds = false;
        bc.colliders.clear();
        for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>()) {
            if (c->bodyStep_ == membership_ || !Participates(c) || c->slot_ == SIZE_MAX) continue;
            c->bodyStep_ = membership_;
            c->stepBody_ = rb;
            bc.colliders.push_back(c);
        }
    }
    bodyColliders_.resize(used);
}

// ---------------------------------------------------------------- step

void PhysicsWorld::SetBound(size_t i, const glm::vec3& center, float reach, float slack) {
    nearX_[i] = center.x, nearY_[i] = center.y, nearZ_[i] = center.z;
    nearReach_[i] = reach < 0 ? -1.0f : slack > 0 ? reach + slack : reach;
    slack_[i] = slack;
}

size_t PhysicsWorld::ScanNear(size_t i, size_t n, const glm::vec3& center, float reach, bool bodies) const {
    const float *xs = nearX_.data(), *ys = nearY_.data(), *zs = nearZ_.data(), *rs = nearReach_.data();
#if defined(__SSE2__)
    // Four entries at a time, each lane with BoundsApart's very operations (so the same verdict;
    // "not >=" keeps a NaN near, as the scalar test does).
    const __m128 cx = _mm_set1_ps(center.x), cy = _mm_set1_ps(center.y), cz = _mm_set1_ps(center.z);
    const __m128 cr = _mm_set1_ps(reach), zero = _mm_setzero_ps();
    for (; i + 4 <= n; i += 4) {
        const __m128 r = _mm_loadu_ps(rs + i);
        const __m128 t = _mm_add_ps(cr, r);
        const __m128 dx = _mm_sub_ps(cx, _mm_loadu_ps(xs + i));
        const __m128 dy = _mm_sub_ps(cy, _mm_loadu_ps(ys + i));
        const __m128 dz = _mm_sub_ps(cz, _mm_loadu_ps(zs + i));
        const __m128 dd = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
        const __m128 body = _mm_cmplt_ps(r, zero);
        __m128 near = _mm_andnot_ps(body, _mm_cmpnge_ps(dd, _mm_mul_ps(t, t)));
        if (bodies) near = _mm_or_ps(near, body);
        if (const int m = _mm_movemask_ps(near)) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(m)));
    }
#endif
    for (; i < n; ++i) {
        if (rs[i] < 0) {
            if (bodies) return i;
            continue;
        }
        if (!BoundsApart(center, reach, glm::vec3(xs[i], ys[i], zs[i]), rs[i])) return i;
    }
    return n;
}

size_t PhysicsWorld::NextNear(size_t i, const glm::vec3& center, float reach, bool bodies, size_t n) {
    for (;; ++i) {
        i = ScanNear(i, n, center, reach, bodies);
        if (i == n || !(slack_[i] > 0) || !ExactBoundApart(i, center, reach)) return i;
    }
}

void PhysicsWorld::Integrate(Rigidbody& rb, const std::vector<Collider*>& own, float dt) {
    if (!rb.isKinematic) {
        glm::vec3 a = rb.force_;
        if (rb.useGravity) a += gravity;
        rb.velocity += a * dt;
        glm::vec3 move = rb.velocity * dt;
        // A fast body stops at the first solid in its way instead of passing through it in one step,
        // and slides along it; short moves are left to the contact pass.
        const float len = glm::length(move);
        float bestT = len;
        glm::vec3 bestN(0.0f);
        for (Collider* bc : own) {
            if (bc->isTrigger) continue;
            // Most moves are short: the shape is copied as a sphere only for a sweep.
            const ColliderShape& shape = bc->CurrentShape();
            const float radius = shape.kind == ColliderShape::Kind::Box ? std::max({shape.halfSize.x, shape.halfSize.y, shape.halfSize.z}) : shape.radius;
            if (len < radius) continue;
            const ColliderShape mine = AsSphere(shape);
            const glm::vec3 dir = move / len;
            for (size_t i = 0; i < colliders_.size(); ++i) {
                Collider* c = colliders_[i].UnsafePtr(); // no callback ran since Compact
                if (c->isTrigger || c->bodyStep_ == membership_ || !Participates(c)) continue;
                if (slack_[i] > 0) TakeShape(i, c);
                const float t = Sweep(shapes_[i], mine.center, dir, mine.radius, bestT);
                if (t < 0 || t >= bestT) continue;
                const glm::vec3 n = SurfaceNormal(shapes_[i], mine.center + dir * t, dir);
                if (glm::dot(dir, n) >= 0) continue; // leaving it
                if (t == 0 && DistanceToShape(shapes_[i], mine.center) < mine.radius * 0.9f) continue; // deep: contacts
                bestT = t;
                bestN = n;
            }
        }
        if (bestT < len) {
            const glm::vec3 dir = move / len;
            glm::vec3 rest = dir * (len - bestT);
            rest -= bestN * glm::dot(rest, bestN);
            move = dir * bestT + rest;
            const float into = glm::dot(rb.velocity, bestN);
            if (into < 0) rb.velocity -= bestN * into;
        }
        rb.transform()->SetPosition(rb.transform()->position() + move);
    }
    rb.force_ = glm::vec3(0.0f);
}

void PhysicsWorld::ResolveContacts(BodyColliders& body) {
    Rigidbody& rb = *body.rb;
    const std::vector<Collider*>& own = body.colliders;
    body.nearHolds = false;
    if (rb.isKinematic) return;
    body.near.resize(own.size());
    // With one solid collider, the entries after a pass's last push were tested against the shape
    // the pass ended with, and pushed nothing: the next pass starts from that very shape, so it
    // scans only up to that push, unless it pushes again (then on to the end, as before).
    const bool oneSolid = std::count_if(own.begin(), own.end(), [](const Collider* c) { return !c->isTrigger; }) == 1;
    const size_t all = slack_.size();
    size_t limit = all; // entries from here on are known to push nothing
    for (int iteration = 0; iteration < 4; ++iteration) {
        bool moved = false;
        size_t lastPush = all;
        for (size_t k = 0; k < own.size(); ++k) {
            Collider* bc = own[k];
            if (bc->isTrigger) continue;
            // The collider's kept shape, read in place (the pass changes no other body collider's).
            const ColliderShape* mine = &bc->CurrentShape();
            float mineReach = BoundingRadius(*mine);
            BodyColliders::Near& near = body.near[k];
            // The last pass's entries beyond the limit stay near (same shape) unless this one pushes.
            body.tail.clear();
            if (limit < all)
                for (uint32_t i : near.entries)
                    if (i >= limit) body.tail.push_back(i);
            near.entries.clear();
            near.center = mine->center, near.reach = mineReach;
            size_t end = limit;
            for (size_t i = NextNear(0, mine->center, mineReach, false, end); i < end;
                 i = NextNear(i + 1, mine->center, mineReach, false, end)) {
                near.entries.push_back(static_cast<uint32_t>(i));
                Collider* c = colliders_[i].UnsafePtr(); // no callback ran since Compact
                if (c->isTrigger || c->bodyStep_ == membership_ || !Participates(c)) continue;
                glm::vec3 push;
                if (!Penetration(*mine, shapes_[i], push)) continue;
                rb.transform()->SetPosition(rb.transform()->position() + push);
                mine = &bc->CurrentShape();
                mineReach = BoundingRadius(*mine);
                const float len = glm::length(push);
                if (len > 0) {
                    const glm::vec3 n = push / len;
                    const float into = glm::dot(rb.velocity, n);
                    if (into < 0) rb.velocity -= n * into;
                }
                moved = true;
                lastPush = i;
                end = all; // the shape changed: every entry after this one is tested again
            }
            if (!moved) near.entries.insert(near.entries.end(), body.tail.begin(), body.tail.end());
        }
        if (!moved) {
            // A pass without a push: each solid collider's list is what a scan for its shape finds.
            body.nearHolds = true;
            break;
        }
        limit = oneSolid ? lastPush + 1 : all;
    }
}

void PhysicsWorld::FindPair(const BodyColliders& body, Collider* bc, const ColliderShape& mine, size_t i, std::vector<Found>& out) {
    Collider* c = colliders_[i].UnsafePtr(); // no callback ran since Compact
    if (c == bc || !(bc->isTrigger || c->isTrigger) || !Participates(c)) return;
    const ColliderShape* theirs = &shapes_[i];
    ColliderShape moving;
    if (c->bodyStep_ == membership_) {
        // Two bodies: one pair, held by the older body.
        if (c->stepBody_ == body.rb || c->stepBody_->GetInstanceID() < body.rb->GetInstanceID()) return;
        moving = c->WorldShape();
        theirs = &moving;
    }
    if (!Overlaps(mine, *theirs)) return;
    out.push_back({bc->GetInstanceID(), c->GetInstanceID(), bc, c, body.rb});
}

void PhysicsWorld::FindPairs(std::vector<Found>& out) {
    for (auto& body : bodyColliders_) {
        for (size_t k = 0; k < body.colliders.size(); ++k) {
            Collider* bc = body.colliders[k];
            if (!Participates(bc)) continue;
            const ColliderShape& mine = bc->CurrentShape(); // a pair of two bodies reads the other's
            const float mineReach = BoundingRadius(mine);
            // The contact pass's last scan for this very shape found the other entries near; the
            // bodies' own are tested as the scan would (it returns them all). The order found does
            // not matter: the pairs are sorted.
            if (body.nearHolds && k < body.near.size() && !bc->isTrigger &&
                SameFloats(&body.near[k].center.x, &mine.center.x, 3) && SameFloats(&body.near[k].reach, &mineReach, 1)) {
                for (uint32_t i : body.near[k].entries) FindPair(body, bc, mine, i, out);
                for (uint32_t i : bodyEntries_) FindPair(body, bc, mine, i, out);
                continue;
            }
            const size_t n = slack_.size();
            for (size_t i = NextNear(0, mine.center, mineReach, true); i < n; i = NextNear(i + 1, mine.center, mineReach, true))
                FindPair(body, bc, mine, i, out);
        }
    }
    std::sort(out.begin(), out.end());
}

void PhysicsWorld::RefreshShapes() {
    const size_t n = colliders_.size();
    // No centre or parameter changed since the copies were last checked or taken (taking one reads
    // the collider's values of the moment, the same ones).
    const bool paramsSame = Collider::shapeParamsVersion_ == paramsSeen_;
    paramsSeen_ = Collider::shapeParamsVersion_;
    if (!sourcesValid_ || bodyEntryFor_ != membership_) {
        bodyEntry_.assign(n, 0);
        bodyEntries_.clear();
        for (auto& body : bodyColliders_)
            for (Collider* c : body.colliders) bodyEntry_[c->slot_] = 1, bodyEntries_.push_back(static_cast<uint32_t>(c->slot_));
        bodyEntryFor_ = membership_;
    }
    if (!sourcesValid_) {
        // Entries may have changed places: no copy is trusted.
        shapes_.resize(n);
        for (auto* v : {&nearX_, &nearY_, &nearZ_, &nearReach_, &slack_}) v->assign(n, 0.0f);
        sources_.assign(n, Source{});
        placements_.resize(n);
        for (auto& p : placements_) p.depth = 0;
        sourcesValid_ = true;
    }
    carried_ = Carried{};
    for (size_t i = 0; i < n; ++i) {
        // Compact just ran: every entry is a live collider.
        Collider* c = colliders_[i].UnsafePtr();
        Source& from = sources_[i];
        if (bodyEntry_[i]) {
            nearReach_[i] = -1.0f, slack_[i] = 0;
            from.transform = nullptr;
            continue;
        }
        // The copy holds while the entry is the same collider's, its matrix is the one the copy came
        // from (a stamp names one matrix) and its parameters are the same.
        const Transform* t = from.transform;
        if (t && (paramsSame || c->KeyIs(from.key))) {
            if (t->worldMatrixCurrent() && t->worldStamp() == from.stamp) continue;
            if (EstimateBound(i) || EstimateTurned(i)) continue;
        }
        TakeShape(i, c);
    }
}

void PhysicsWorld::TakeShape(size_t i, Collider* c) {
    shapes_[i] = c->CurrentShape(); // leaves the matrix current
    const float reach = c->shapeCache_.reach; // BoundingRadius of the shape, kept with it
    SetBound(i, shapes_[i].center, reach);
    const Transform* t = c->transform();
    Source& from = sources_[i];
    from.transform = t;
    from.stamp = t->worldStamp();
    c->ShapeKey(from.key);
    // The matrices above a current one are current too.
    Placement& p = placements_[i];
    auto largest = [](const glm::vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); };
    p.center = shapes_[i].center;
    p.reach = reach;
    p.unturnedReach = -1;
    p.magnitude = largest(p.center);
    p.depth = 0;
    p.localPosition = t->localPosition(), p.localScale = t->localScale(), p.localRotation = t->localRotation();
    for (; t && p.depth < kPlacementDepth; t = t->parent(), ++p.depth) {
        p.transforms[p.depth] = t;
        p.versions[p.depth] = t->placementVersion();
        p.worlds[p.depth] = t->localToWorldMatrix();
        p.stamps[p.depth] = t->worldStamp();
        p.magnitude = std::max(p.magnitude, largest(glm::vec3(p.worlds[p.depth][3])));
    }
    // Each level below rounds one sum of its own translation and the one above: far more than
    // the rounding of every level, on both sides.
    p.slackScale = 1e-5f * static_cast<float>(p.depth + 2);
}

namespace {
// Whether two world matrices have the same rotation and scale, bit for bit: then everything
// placed below the one moved only by the difference of their translations (up to rounding).
bool SameTurnAndScale(const glm::mat4& now, const glm::mat4& then) {
    return std::memcmp(&now[0], &then[0], 3 * sizeof now[0]) == 0 && std::memcmp(&now[3][3], &then[3][3], sizeof(float)) == 0;
}
bool SameBits(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }
} // namespace

bool PhysicsWorld::EstimateBound(size_t i) {
    const Placement& p = placements_[i];
    // The lowest transform that was set since, with everything below it as it was. One whose
    // placement is as it was has the parent it had (a new parent is a new placement), so the walk
    // follows the kept chain; a component's transform is its for life.
    int moved = 0;
    while (moved < p.depth && p.transforms[moved]->placementVersion() == p.versions[moved]) ++moved;
    if (moved == p.depth) return false;
    const Transform* t = p.transforms[moved];
    // The collider's own transform: only when it was not turned or scaled (a spinning pickup is
    // left to EstimateTurned, without computing its matrix).
    if (moved == 0 && !(SameBits(&t->localRotation(), &p.localRotation, sizeof p.localRotation) &&
                        SameBits(&t->localScale(), &p.localScale, sizeof p.localScale)))
        return false;
    // The collider's own transform moved on its own (a hazard on a plate) under the parent it had:
    // with its rotation and scale as they were and the parent's too, so are its axes (the sign of a
    // zero aside, which no bound sees), and only its translation is new. That is one column, not
    // the whole matrix, which nothing else may need this step.
    if (moved == 0 && !t->worldMatrixCurrent() && p.depth > 1 && t->parent() == p.transforms[1]) {
        const Carried& up = CarriedAt(1, p);
        return up.translated && SetEstimate(i, t->position() - glm::vec3(p.worlds[0][3]), p.reach);
    }
    // Its rotation and scale as they were: then everything below it, the shape included, only
    // moved by its translation (the shape's reach is the same), up to rounding.
    const Carried& c = CarriedAt(moved, p);
    return c.translated && SetEstimate(i, c.delta, p.reach);
}

void PhysicsWorld::Carry(int level, const Placement& p) {
    const Transform* t = p.transforms[level];
    const glm::mat4& now = t->localToWorldMatrix();
    const glm::mat4& then = p.worlds[level];
    carried_ = {t, p.stamps[level], SameTurnAndScale(now, then), glm::vec3(now[3]) - glm::vec3(then[3])};
}

bool PhysicsWorld::SetEstimate(size_t i, const glm::vec3& delta, float reach) {
    const Placement& p = placements_[i];
    const float shift = std::max({std::abs(delta.x), std::abs(delta.y), std::abs(delta.z)});
    const float slack = p.slackScale * (p.magnitude + shift) + 1e-6f;
    const glm::vec3 center = p.center + delta;
    // All finite: each difference with itself is then exactly 0 (an infinity or NaN gives NaN).
    const float probe = ((slack - slack) + (reach - reach)) + ((center.x - center.x) + (center.y - center.y) + (center.z - center.z));
    if (!(probe == 0)) return false;
    SetBound(i, center, reach, slack);
    return true;
}

bool PhysicsWorld::EstimateTurned(size_t i) {
    Placement& p = placements_[i];
    const Source& from = sources_[i];
    const Transform* t = p.transforms[0];
    if (p.depth < 2 || t->parent() != p.transforms[1]) return false;
    // Only a shape around the transform's own origin: its centre is the translation, which a turn
    // leaves as it was.
    if (from.key[0] != 0 || from.key[1] != 0 || from.key[2] != 0) return false;
    if (!SameBits(&t->localPosition(), &p.localPosition, sizeof p.localPosition) ||
        !SameBits(&t->localScale(), &p.localScale, sizeof p.localScale))
        return false;
    const Carried& up = CarriedAt(1, p);
    if (!up.translated) return false;
    if (p.unturnedReach < 0) {
        const glm::mat4& then = p.worlds[1]; // the parent's axes now, bit for bit
        // The world axes are the parent's linear part applied to the turned, scaled local axes: no
        // longer than the local axis times the parent's Frobenius norm (at least its largest stretch).
        float stretch = 0;
        for (int a = 0; a < 3; ++a) stretch += glm::dot(glm::vec3(then[a]), glm::vec3(then[a]));
        stretch = std::sqrt(stretch);
        glm::vec3 axis;
        for (int a = 0; a < 3; ++a) axis[a] = std::abs(p.localScale[a]) * stretch;
        if (shapes_[i].kind == ColliderShape::Kind::Sphere) {
            p.unturnedReach = std::abs(from.key[3]) * std::max({axis.x, axis.y, axis.z});
        } else {
            glm::vec3 half;
            for (int a = 0; a < 3; ++a) half[a] = std::abs(from.key[3 + a]) * 0.5f * axis[a];
            p.unturnedReach = glm::length(half);
        }
    }
    // A turn's axes (the columns of its rotation matrix) have squared lengths 1 + 4 (y*y + z*z)
    // (|q|^2 - 1) and the like: at most 1 + 4 |q|^2 abs(|q|^2 - 1), which is 1 for a unit quaternion.
    const glm::quat& q = t->localRotation();
    const float norm2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    const float reach = p.unturnedReach * std::sqrt(1 + 4 * norm2 * std::abs(norm2 - 1));
    return SetEstimate(i, up.delta, reach * (1 + 1e-5f) + 1e-6f);
}

bool PhysicsWorld::ExactBoundApart(size_t i, const glm::vec3& center, float reach) {
    TakeShape(i, colliders_[i].UnsafePtr());
    return BoundsApart(center, reach, glm::vec3(nearX_[i], nearY_[i], nearZ_[i]), nearReach_[i]);
}

void PhysicsWorld::Step(float dt) {
    Compact();
    KeepBodies();
    RefreshShapes();

    for (auto& body : bodyColliders_) {
        Integrate(*body.rb, body.colliders, dt);
        ResolveContacts(body);
    }

    // One set of lists per nesting level, kept with their capacity: a callback may step again.
    if (stepDepth_ == scratch_.size()) scratch_.emplace_back();
    Scratch& s = scratch_[stepDepth_++];
    struct Leave {
        PhysicsWorld& world;
        Scratch& s;
        ~Leave() {
            --world.stepDepth_;
            s.found.clear(), s.ended.clear(), s.next.clear(), s.events.clear();
        }
    } leave{*this, s};
    s.found.clear(), s.ended.clear(), s.next.clear(), s.events.clear();
    FindPairs(s.found);
    {
        const std::vector<Found>& found = s.found;
        auto before = [](const auto& a, const auto& b) { return a.bodyId != b.bodyId ? a.bodyId < b.bodyId : a.otherId < b.otherId; };
        size_t i = 0, j = 0;
        s.next.reserve(found.size());
        while (i < current_.size() || j < found.size()) {
            if (j == found.size() || (i < current_.size() && before(current_[i], found[j]))) {
                s.ended.push_back(std::move(current_[i++]));
            } else if (i == current_.size() || before(found[j], current_[i])) {
                const Found& f = found[j++];
                Pair p;
                p.bodyId = f.bodyId, p.otherId = f.otherId;
                p.body = Ref<Collider>(f.body), p.other = Ref<Collider>(f.other), p.rb = Ref<Rigidbody>(f.rb);
                s.next.push_back(std::move(p));
                s.events.push_back({f.bodyId, f.otherId, true});
            } else {
                s.next.push_back(std::move(current_[i++]));
                s.events.push_back({found[j].bodyId, found[j].otherId, false});
                ++j;
            }
        }
        std::swap(current_, s.next);
    }
    for (auto& p : s.ended) DispatchExit(p);
    for (const Event& e : s.events) DispatchEnterOrStay(e);
}

// ---------------------------------------------------------------- callbacks

PhysicsWorld::Pair* PhysicsWorld::FindCurrent(uint64_t bodyId, uint64_t otherId) {
    Pair key;
    key.bodyId = bodyId, key.otherId = otherId;
    auto it = std::lower_bound(current_.begin(), current_.end(), key);
    return it != current_.end() && it->SameKey(key) ? &*it : nullptr;
}

void PhysicsWorld::DispatchEnterOrStay(const Event& e) {
    const Callback kind = e.enter ? Callback::Enter : Callback::Stay;
    // Both sides, each call after checking that the pair still holds.
    auto live = [&]() -> Pair* {
        Pair* p = FindCurrent(e.bodyId, e.otherId);
        return p && Participates(p->body.get()) && Participates(p->other.get()) ? p : nullptr;
    };
    const uint8_t callback = kind == Callback::Enter ? Behaviour::kTriggerEnter : Behaviour::kTriggerStay;
    auto call = [&](Behaviour& b, bool bodySide) {
        if (!b.HasTriggerCallback(callback)) return;
        Pair* q = live();
        if (!q) return;
        Collider& other = bodySide ? *q->other.get() : *q->body.get();
        try {
            if (kind == Callback::Enter)
                b.OnTriggerEnter(other);
            else
                b.OnTriggerStay(other);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    };
    Pair* p = live();
    if (!p) return;
    if (kind == Callback::Enter) p->enteredOther = true;
    ForEachReceiver(ObjectOf(p->other.get()), callback, [&](Behaviour& b) { call(b, false); });
    p = live();
    if (!p) return;
    if (kind == Callback::Enter) p->enteredBody = true;
    const Ref<GameObject> bodyObject = ObjectOf(p->body.get());
    const Ref<GameObject> rbObject = ObjectOf(p->rb.get());
    ForEachReceiver(bodyObject, callback, [&](Behaviour& b) { call(b, true); });
    if (rbObject && !(rbObject == bodyObject)) ForEachReceiver(rbObject, callback, [&](Behaviour& b) { call(b, true); });
}

void PhysicsWorld::DispatchExit(const Pair& p) {
    auto call = [](Behaviour& b, const Ref<Collider>& other) {
        Collider* c = other.get();
        if (!c || !b.HasTriggerCallback(Behaviour::kTriggerExit)) return;
        try {
            b.OnTriggerExit(*c);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    };
    constexpr uint8_t kExit = Behaviour::kTriggerExit;
    if (p.enteredOther) ForEachReceiver(ObjectOf(p.other.get()), kExit, [&](Behaviour& b) { call(b, p.body); });
    if (!p.enteredBody) return;
    const Ref<GameObject> bodyObject = ObjectOf(p.body.get());
    const Ref<GameObject> rbObject = ObjectOf(p.rb.get());
    ForEachReceiver(bodyObject, kExit, [&](Behaviour& b) { call(b, p.other); });
    if (rbObject && !(rbObject == bodyObject)) ForEachReceiver(rbObject, kExit, [&](Behaviour& b) { call(b, p.other); });
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float distance,
                              RaycastHit& hit, bool hitTriggers) {
    const float len = glm::length(direction);
    if (len <= 0 || distance < 0 || radius < 0) return false;
    const glm::vec3 dir = direction / len;
    Compact();
    KeepBodies();
    float best = INFINITY;
    Collider* bestCollider = nullptr;
    ColliderShape bestShape;
    for (auto& r : colliders_) {
        Collider* c = r.get();
        if (!c || c->bodyStep_ == membership_ || (c->isTrigger && !hitTriggers) || !Participates(c)) continue;
        const ColliderShape s = c->WorldShape();
        const float t = Sweep(s, origin, dir, radius, distance);
        if (t >= 0 && t < best) best = t, bestCollider = c, bestShape = s;
    }
    if (!bestCollider) return false;
    const glm::vec3 at = origin + dir * best;
    hit.collider = bestCollider;
    hit.distance = best;
    if (bestShape.kind == ColliderShape::Kind::Sphere) {
        const glm::vec3 d = at - bestShape.center;
        hit.normal = glm::length(d) > 1e-6f ? glm::normalize(d) : -dir;
        hit.point = bestShape.center + hit.normal * bestShape.radius;
    } else {
        hit.point = ClosestOnBox(bestShape, at);
        const glm::vec3 d = at - hit.point;
        hit.normal = glm::length(d) > 1e-6f ? glm::normalize(d) : -dir;
    }
    return true;
}

} // namespace engine
