/*
 * Keeps a placement relative to the parent and derives the world matrix, position, rotation and
 * scale only when they are read. Each world value has its own bit in dirty_, and computing one
 * asks the parent first, so work climbs only as far as something is stale. Setters change the
 * local fields and call MarkDirty(), which runs down through children holding cached values.
 * Reparenting, sibling order and path lookup use the same parent and child links.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/FloatBits.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {
// NaN fails every comparison, so it is rejected along with the infinities.
bool Finite(const glm::vec3& v) { return std::abs(v.x) <= FLT_MAX && std::abs(v.y) <= FLT_MAX && std::abs(v.z) <= FLT_MAX; }
// Small enough that no product in the rotation matrix overflows.
bool Bounded(const glm::quat& q) {
    // Two factors of 1e18 multiply to 1e36; doubled and summed, that stays far below FLT_MAX,
    // about 3.4e38.
    constexpr float kLimit = 1e18f;
    return std::abs(q.x) <= kLimit && std::abs(q.y) <= kLimit && std::abs(q.z) <= kLimit && std::abs(q.w) <= kLimit;
}

// translate(p) * mat4_cast(q) * scale(s). Without a turn and with a scale of no negative sign (the
// track's plates, most objects), every term the two products add to an entry is the one kept here or
// a 0 (never -0), so the entries are the translation (its -0s made 0 by its own sum) and the scale.
glm::mat4 LocalMatrix(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
    const bool unturned = FloatBits(q.w) == FloatBits(1.0f) && (FloatBits(q.x) | FloatBits(q.y) | FloatBits(q.z)) == 0;
    // The shift leaves only the combined sign bit: scale (1, -2, 1) gives 1 and takes the full
    // product. Infinity and NaN go there too, since multiplied by the matrices' zeros they spread
    // NaN to other entries.
    if (!unturned || ((FloatBits(s.x) | FloatBits(s.y) | FloatBits(s.z)) >> 31) != 0 || !Finite(p) || !Finite(s))
        return glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(q) * glm::scale(glm::mat4(1.0f), s);
    glm::mat4 m(1.0f);
    m[0][0] = s.x, m[1][1] = s.y, m[2][2] = s.z;
    m[3] = glm::vec4(p + 0.0f, 1.0f);
    return m;
}

// Inverses of recent world matrices by their stamp (a stamp names one matrix): a moving object set
// by world position asks for its parent's inverse every frame, the parent mostly still.
struct InverseCache {
    static constexpr int kSize = 4;
    uint64_t stamp[kSize] = {};
    glm::mat4 inverse[kSize];
    int next = 0;
    // On a miss the slot filled longest ago is replaced, even if it was just read. The reference
    // points into the cache and later misses overwrite it, so callers must copy the matrix.
    const glm::mat4& Get(uint64_t s, const glm::mat4& m) {
        for (int i = 0; i < kSize; ++i)
            if (stamp[i] == s) return inverse[i];
        const int i = next;
        next = (next + 1) % kSize;
        stamp[i] = s;
        inverse[i] = glm::inverse(m);
        return inverse[i];
    }
};
InverseCache& Inverses() {
    static InverseCache cache;
    return cache;
}
} // namespace

// Only children on the firstCurrent_ list are visited. Reading a child's world value makes the
// parent compute one of its own, so no cached descendant is cut off from this walk. The list is
// emptied here, so moving an object again before anything below it is read costs no second walk.
void Transform::MarkDirty() {
    dirty_ = kAll;
    Transform* c = firstCurrent_;
    firstCurrent_ = nullptr;
    while (c) {
        Transform* next = c->nextCurrent_;
        c->nextCurrent_ = nullptr;
        c->onParentList_ = false;
        if (c->dirty_ != kAll) c->MarkDirty();
        c = next;
    }
}

// Searches the list of the current parent_, so it must run before parent_ is changed.
void Transform::LeaveParentList() {
    if (!onParentList_) return;
    onParentList_ = false;
    for (Transform** link = &parent_->firstCurrent_; *link; link = &(*link)->nextCurrent_)
        if (*link == this) {
            *link = nextCurrent_;
            break;
        }
    nextCurrent_ = nullptr;
}

void Transform::NoteChildrenChange() {
    NoteHierarchyChange();
    // Ancestors get the new version too, so a changed treeVersion_ means a change anywhere below,
    // not just among direct children.
    for (Transform* t = this; t; t = t->parent_) t->treeVersion_ = hierarchyVersion_;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    localDirty_ = true;
    NotePlacementChange();
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    localDirty_ = true;
    NotePlacementChange();
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    localDirty_ = true;
    NotePlacementChange();
    MarkDirty();
}
glm::vec3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation_)); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(glm::quat(glm::radians(d))); }

const glm::mat4& Transform::RecomputeWorld() const {
    if (localDirty_) {
        local_ = LocalMatrix(localPosition_, localRotation_, localScale_);
        localDirty_ = false;
    }
    world_ = parent_ ? parent_->localToWorldMatrix() * local_ : local_;
    // Each recompute takes a new stamp, so the inverse cache cannot match an older matrix of this
    // transform.
    worldStamp_ = ++lastWorldStamp_;
    NoteCurrent();
    dirty_ &= ~kMatrix;
    return world_;
}
glm::mat4 Transform::worldToLocalMatrix() const {
    // Fetched before worldStamp_ is read, because a recompute changes the stamp; the old one could
    // find the inverse of the earlier placement.
    const glm::mat4& m = localToWorldMatrix();
    return Inverses().Get(worldStamp_, m);
}

// The world matrix's last column alone: the parent's columns times the local matrix's last one,
// which is the local position (its -0s made 0) and 1, summed as the full product sums them.
glm::vec3 Transform::DirtyPosition() const {
    if (!(dirty_ & kPosition)) return worldPosition_;
    // Out-of-range values can turn the full product's last column into NaN, which the short sum
    // would miss, so the whole matrix is used.
    if (!Finite(localPosition_) || !Finite(localScale_) || !Bounded(localRotation_))
        return glm::vec3(localToWorldMatrix()[3]);
    const glm::vec3 t = localPosition_ + 0.0f;
    glm::vec4 w(t, 1.0f);
    if (parent_) {
        const glm::mat4& m = parent_->localToWorldMatrix();
        // Under an unturned parent at x = 10 with scale 2, local x = 1 gives 2 * 1 + 10 = 12.
        w = m[0] * t.x + m[1] * t.y + m[2] * t.z + m[3] * 1.0f;
    }
    worldPosition_ = glm::vec3(w);
    NoteCurrent();
    dirty_ &= ~kPosition;
    return worldPosition_;
}
void Transform::SetPosition(const glm::vec3& world) {
    SetLocalPosition(parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(world, 1.0f)) : world);
}
glm::quat Transform::rotation() const {
    if (dirty_ & kRotation) {
        worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
        NoteCurrent();
        dirty_ &= ~kRotation;
    }
    return worldRotation_;
}
void Transform::SetRotation(const glm::quat& world) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}
glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(glm::quat(glm::radians(d))); }
glm::vec3 Transform::lossyScale() const {
    if (dirty_ & kScale) {
        // Multiplies per axis and ignores rotation: a child turned 90 degrees about z under scale
        // (2, 1, 1) still reports x = 2, though its x axis lies along the parent's y.
        worldScale_ = parent_ ? parent_->lossyScale() * localScale_ : localScale_;
        NoteCurrent();
        dirty_ &= ~kScale;
    }
    return worldScale_;
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(this)) return; // no cycles
    // World values and activity are read before detaching, while the old parent still defines
    // them.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    GameObject* go = gameObject();
    const bool wasActive = go->activeInHierarchy();
    go->DetachFromParentOrRoots();
    NoteHierarchyChange();
    NotePlacementChange();
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->NoteChildrenChange();
    } else {
        go->AttachAsRoot();
    }
    if (worldPositionStays) {
        localPosition_ = parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(wp, 1.0f)) : wp;
        localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * wr : wr;
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // A world scale of 3 under a parent scale of 2 becomes 1.5. Where the parent's is 0 the
        // world value is kept, avoiding a division by zero.
        localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                ps.z != 0 ? ws.z / ps.z : ws.z);
        localDirty_ = true;
    }
    // Needed even when the local values are kept, because the new parent changes the world values.
    MarkDirty();
    go->RefreshActivity(wasActive);
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : gameObject()->SiblingRoots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

// The index counts positions after removal: moving A to 1 in A, B, C gives B, A, C. Out-of-range
// indices are clamped, which SetAsLastSibling() relies on. Roots are left as they are.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    parent_->NoteChildrenChange();
}
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Empty parts and "." are skipped, so "a//b" equals "a/b", a leading slash still starts here, and
// an empty path returns this transform. The first child with a matching name is taken without
// backtracking: if two are named "a", "a/b" looks only in the first.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            cur = cur->parent_;
            if (!cur) return nullptr;
            continue;
        }
        const Transform* next = nullptr;
        for (auto* c : cur->children_)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

// A transform counts as a child of itself, and a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

} // namespace engine
