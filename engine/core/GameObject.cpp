/*
 * Builds the object tree and drives the Awake, OnEnable and OnDisable callbacks as activity
 * changes in it. An object is active when its own flag and its parent's resulting state both are;
 * the result is cached and pushed down the tree by ApplyActivity. Adding a component activates it
 * at once, except while the runtime is constructing, when AwakeConstructedTree does that later
 * from the top down. Callbacks may change the tree or destroy objects, so the walks here use
 * indices and snapshots and check again after calling out.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace {
// A copy of a child list to walk while callbacks may change it. The copies share one stack, one
// above the other as walks nest inside callbacks, so walking a tree allocates nothing.
class ChildrenSnapshot {
public:
    // Remembers a position in the stack, not a pointer, because a nested snapshot may make the
    // vector reallocate. Snapshots must end in the reverse order of their creation, as the
    // destructor cuts the stack back to its own base.
    explicit ChildrenSnapshot(const std::vector<Transform*>& kids) : base_(Stack().size()), size_(kids.size()) {
        Stack().insert(Stack().end(), kids.begin(), kids.end());
    }
    ~ChildrenSnapshot() { Stack().resize(base_); }
    ChildrenSnapshot(const ChildrenSnapshot&) = delete;
    ChildrenSnapshot& operator=(const ChildrenSnapshot&) = delete;
    size_t size() const { return size_; }
    Transform* operator[](size_t i) const { return Stack()[base_ + i]; }

private:
    static std::vector<Transform*>& Stack() {
        static std::vector<Transform*> stack;
        return stack;
    }
    size_t base_, size_;
};
} // namespace

GameObject::GameObject() { transform_.gameObject_ = this; }

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Runtime& rt = Runtime::Get();
    GameObject* go = rt.NewGameObject(std::move(name));
    if (parent) {
        go->transform_.parent_ = parent;
        parent->children_.push_back(&go->transform_);
        parent->NoteChildrenChange();
        // A new object's own flag is true, so its state is simply its parent's. Its scene_ stays
        // null, since scene() asks the root.
        go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
        Runtime::NoteActivityChange();
    } else {
        go->scene_ = rt.activeScene();
        go->scene_->roots_.push_back(&go->transform_);
    }
    return go;
}

Scene* GameObject::scene() const { return transform_.root()->gameObject()->scene_; }

const std::vector<Transform*>& GameObject::SiblingRoots() const {
    // Gives children, whose scene_ is null, an empty list that can be returned by reference.
    static const std::vector<Transform*> none;
    return scene_ ? scene_->roots_ : none;
}

// Leaves the object in no list, with neither parent nor scene; the caller must attach it again, as
// MoveToScene does.
void GameObject::DetachFromParentOrRoots() {
    Transform::NoteHierarchyChange();
    // Listed once: the first match is the one. A scene's roots go front first, so the search is short.
    if (Transform* p = transform_.parent_) {
        auto& list = p->children_;
        if (auto at = std::find(list.begin(), list.end(), &transform_); at != list.end()) list.erase(at);
        transform_.LeaveParentList();
        transform_.parent_ = nullptr;
        p->NoteChildrenChange();
    } else if (scene_) {
        auto& list = scene_->roots_;
        if (auto at = std::find(list.begin(), list.end(), &transform_); at != list.end()) list.erase(at);
    }
    scene_ = nullptr;
}

void GameObject::AttachAsRoot() {
    scene_ = Runtime::Get().activeScene();
    scene_->roots_.push_back(&transform_);
}

void GameObject::MoveToScene(Scene* scene) {
    // Only roots are moved. Their descendants follow without being touched, because scene() climbs
    // to the root.
    if (transform_.parent_ || scene_ == scene) return;
    DetachFromParentOrRoots();
    scene_ = scene;
    scene_->roots_.push_back(&transform_);
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    const TypeInfo& info = raw->GetTypeInfo();
    // Transform (a final class) has no type info of its own: only such a type needs the RTTI compare.
    if (&info == &Component::StaticTypeInfo() && typeid(*raw) == typeid(Transform)) {
        Log::Error("AddComponent: " + name() + " already has its Transform");
        return nullptr;
    }
    // These fields are set before activation, so Awake can already reach its object and find
    // components by type.
    raw->gameObject_ = this;
    raw->joinedType_ = &info;
    // Every behaviour's type info descends from Behaviour's (its own or an ancestor's).
    raw->isBehaviour_ = info.IsA(Behaviour::StaticTypeInfo());
    components_.push_back(std::move(c));
    if (auto* b = raw->asBehaviour()) {
        Runtime& rt = Runtime::Get();
        rt.RegisterBehaviour(b);
        if (!rt.constructing() && activeInHierarchy_) ActivateBehaviour(b);
    }
    return raw;
}

void GameObject::ActivateBehaviour(Behaviour* b) {
    if (!b->IsAlive() || !IsAlive()) return;
    if (!b->awakened_) {
        // Set before the call, so an activation nested inside Awake does not run it a second time.
        b->awakened_ = true;
        b->Awake();
        // Awake may have destroyed the behaviour or deactivated its object; OnEnable must not
        // follow then.
        if (!b->IsAlive() || !activeInHierarchy_) return;
    }
    // A disabled behaviour still gets Awake, but no OnEnable. The enableCalled_ flag pairs each
    // OnEnable with one OnDisable, and is set first so that nested changes see it.
    if (b->enabled_ && !b->enableCalled_) {
        b->MarkEnableCalled(true);
        if (!b->started_) Runtime::Get().QueueStart(b);
        b->OnEnable();
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool was = activeInHierarchy_;
    activeSelf_ = active;
    RefreshActivity(was);
}

void GameObject::RefreshActivity(bool wasActive) {
    const bool parentActive = !transform_.parent_ || transform_.parent_->gameObject()->activeInHierarchy_;
    const bool now = activeSelf_ && parentActive;
    // Under an inactive parent, switching the object's own flag leaves the result false, so
    // nothing cascades.
    if (now == wasActive && now == activeInHierarchy_) return;
    ApplyActivity(now);
}

void GameObject::ApplyActivity(bool active) {
    // Updated before any callback, so callbacks read the new state. While constructing, only these
    // flags change, here and in the children.
    activeInHierarchy_ = active;
    if (active) Runtime::NoteActivityChange();
    const bool constructing = Runtime::Get().constructing();
    // Parent's behaviours first, then children in order; components may change the list, so index.
    if (!constructing) {
        for (size_t i = 0; i < components_.size(); ++i) {
            auto* b = components_[i]->asBehaviour();
            if (!b) continue;
            if (active) {
                ActivateBehaviour(b);
            } else if (b->enableCalled_) {
                b->MarkEnableCalled(false);
                Runtime::Get().StopRoutinesOf(b);
                // An exception from one OnDisable is logged, so the remaining behaviours and
                // children are still deactivated.
                try {
                    b->OnDisable();
                } catch (const std::exception& e) {
                    Log::Exception(e);
                }
            }
        }
    }
    const ChildrenSnapshot kids(transform_.children_);
    for (size_t i = 0; i < kids.size(); ++i) {
        Transform* c = kids[i];
        GameObject* child = c->gameObject();
        // A callback may have destroyed this child or moved it to another parent since the
        // snapshot was taken.
        if (!child->IsAlive() || c->parent_ != &transform_) continue;
        const bool childNow = active && child->activeSelf_;
        // A child whose own flag is off is already inactive, so activating the parent skips it
        // together with its subtree.
        if (childNow != child->activeInHierarchy_) child->ApplyActivity(childNow);
    }
}

// Behaviours already awakened are skipped. An inactive object gets no callbacks itself, but its
// children are still visited.
void GameObject::AwakeConstructedTree() {
    if (activeInHierarchy_)
        for (size_t i = 0; i < components_.size(); ++i)
            if (auto* b = components_[i]->asBehaviour(); b && !b->awakened_) ActivateBehaviour(b);
    if (transform_.children_.empty()) return; // most objects of a template are leaves
    const ChildrenSnapshot kids(transform_.children_);
    for (size_t i = 0; i < kids.size(); ++i)
        if (kids[i]->gameObject()->IsAlive()) kids[i]->gameObject()->AwakeConstructedTree();
}

// Scans the objects in store order and returns the first match, or null; inactive and destroyed
// objects are passed over.
GameObject* GameObject::Find(const std::string& name) {
    for (auto& o : Runtime::Get().objects())
        if (o->IsAlive() && o->activeInHierarchy() && o->name() == name) return o.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (auto& o : Runtime::Get().objects())
        if (o->IsAlive() && o->activeInHierarchy() && o->tag() == tag) return o.get();
    return nullptr;
}

} // namespace engine
