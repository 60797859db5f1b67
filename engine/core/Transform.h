#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// Local placement, parent and children; world values cached and dirtied on change. A change marks
// only the descendants whose cached values are current: each parent keeps a list of such children.
class Transform final : public Component {
public:
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const; // degrees
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const { return dirty_ & kMatrix ? DirtyPosition() : glm::vec3(world_[3]); }
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;
    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }

    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;

    const glm::mat4& localToWorldMatrix() const { return dirty_ & kMatrix ? RecomputeWorld() : world_; }
    // Names the world matrix as of the last localToWorldMatrix(): it changes whenever the matrix is
    // recomputed (never repeats across transforms), so a cache keyed on it skips comparing matrices.
    uint64_t worldStamp() const { return worldStamp_; }
    // Whether localToWorldMatrix() would return the matrix of worldStamp() without recomputing.
    bool worldMatrixCurrent() const { return !(dirty_ & kMatrix); }
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world placement; otherwise the local values stay.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // A descendant by slash-separated names ("Body/Hat"); "" or "." is this transform.
    Transform* Find(std::string_view path) const;
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;
    // Counts changes of any parent or child list, so that lists built from the tree know when to rebuild.
    static uint64_t hierarchyVersion() { return hierarchyVersion_; }
    // The same for the subtree under this transform alone: changes when a child list in it changes.
    uint64_t treeVersion() const { return treeVersion_; }
    // Changes whenever this transform's own local values or its parent are set (never repeats across
    // transforms), so that a copy of a world value can tell which transform above it moved.
    uint64_t placementVersion() const { return placementVersion_; }

private:
    friend class GameObject;
    friend class Runtime;
    // Every cached world value of this transform and its descendants is stale from now on.
    void MarkDirty();
    // The first value made current after a marking puts this transform on its parent's list.
    void NoteCurrent() const {
        if (dirty_ == kAll && parent_ && !onParentList_) {
            onParentList_ = true;
            nextCurrent_ = parent_->firstCurrent_;
            parent_->firstCurrent_ = const_cast<Transform*>(this);
        }
    }
    // Before the parent is dropped: off its list.
    void LeaveParentList();
    const glm::mat4& RecomputeWorld() const;
    glm::vec3 DirtyPosition() const;
    static void NoteHierarchyChange() { ++hierarchyVersion_; }
    // This transform's children changed: a new version for it and every ancestor.
    void NoteChildrenChange();
    void NotePlacementChange() { placementVersion_ = ++lastPlacementVersion_; }

    // What needs recomputing: a set bit means the cached world value is stale. A transform with
    // every bit set has only such descendants, and an empty list.
    enum : uint8_t { kMatrix = 1, kRotation = 2, kScale = 4, kPosition = 8, kAll = 15 };
    // Read together by every world query, so kept on one line.
    mutable uint8_t dirty_ = kAll;
    mutable bool localDirty_ = true;
    mutable bool onParentList_ = false;
    mutable uint64_t worldStamp_ = 0;
    Transform* parent_ = nullptr;
    // The children with a current value (intrusive list through nextCurrent_).
    mutable Transform* firstCurrent_ = nullptr;
    mutable Transform* nextCurrent_ = nullptr;
    mutable glm::mat4 world_{1.0f};
    // The position alone, when only it was asked for (kPosition clear, kMatrix set).
    mutable glm::vec3 worldPosition_{0.0f};

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    std::vector<Transform*> children_;
    // The local placement as a matrix, kept apart so that a move of an ancestor costs each
    // descendant one product instead of three.
    mutable glm::mat4 local_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
    uint64_t treeVersion_ = 0;
    static inline uint64_t hierarchyVersion_ = 0;
    static inline uint64_t lastPlacementVersion_ = 0;
    uint64_t placementVersion_ = ++lastPlacementVersion_;
    static inline uint64_t lastWorldStamp_ = 0;
};

} // namespace engine
