#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Behaviour;

class GameObject final : public Object {
public:
    // Creates a root object in the active scene (or under `parent`).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    Scene* scene() const;

    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer = 0;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activity cascades: children follow, OnEnable / OnDisable run where it changes.
    void SetActive(bool active);

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AddComponentInstance(std::make_unique<T>(std::forward<A>(args)...)));
    }
    Component* AddComponentInstance(std::unique_ptr<Component> c);
    // Room for `count` more components (builders that know how many come).
    void ReserveComponents(size_t count) { components_.reserve(components_.size() + count); }
    // Room for `count` more children (builders that know how many come).
    void ReserveChildren(size_t count) { transform_.children_.reserve(transform_.children_.size() + count); }

    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_same_v<T, Transform>) return const_cast<Transform*>(&transform_);
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && c->IsAlive()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && c->IsAlive()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* c : transform_.children())
            if (auto* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto* c : transform_.children()) c->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Finds an active object by name among every loaded scene's objects.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);

    bool destroyQueued() const { return destroyQueued_; }
    // Index in the runtime's object store: the order a scan over every object visits them in.
    size_t storeIndex() const { return storeSlot_; }

    // Frame-model internals.
    void DetachFromParentOrRoots();
    void AttachAsRoot();
    const std::vector<Transform*>& SiblingRoots() const;
    void RefreshActivity(bool wasActive);
    void MoveToScene(Scene* scene);
    // Awake / OnEnable for a tree built while constructing (prefab instances), top down.
    void AwakeConstructedTree();

private:
    friend class Runtime;
    friend class Object;
    GameObject();
    void ApplyActivity(bool active);
    void ActivateBehaviour(Behaviour* b);

    Transform transform_; // marked destroyed with its object
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    Scene* scene_ = nullptr; // roots only; children ask their root
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    size_t storeSlot_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

} // namespace engine
