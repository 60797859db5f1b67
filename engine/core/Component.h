#pragma once
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
struct TypeInfo;

// Data attached to a GameObject. Behaviours add callbacks.
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Reflection: every registered component type overrides this through POPTOWN_COMPONENT.
    virtual const TypeInfo& GetTypeInfo() const;
    static const TypeInfo& StaticTypeInfo();

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
};

} // namespace engine
