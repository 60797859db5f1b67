#pragma once
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Behaviour;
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
    using ReflectedType_ = Component; // each reflected type names itself here

    // This component as a Behaviour, or null: known from when it joined its object, so the loops
    // over an object's components need no cast.
    template <class B = Behaviour>
    B* asBehaviour() const {
        return isBehaviour_ ? static_cast<B*>(const_cast<Component*>(this)) : nullptr;
    }

    // The type info, kept from when it joined its object (a type test reads no vtable); null before.
    const TypeInfo* joinedType() const { return joinedType_; }

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    const TypeInfo* joinedType_ = nullptr;
    bool isBehaviour_ = false;
};

// True when T has type info of its own (not only a base's), so its instances report it.
template <class T>
concept HasOwnTypeInfo = requires { typename T::ReflectedType_; } && std::is_same_v<typename T::ReflectedType_, T>;

// Types that are only in the type info chain when they have their own fall back to dynamic_cast.
bool TypeInfoIsABase(const Component* c, const TypeInfo& type);
inline bool TypeInfoIsA(const Component* c, const TypeInfo& type) {
    return c->joinedType() == &type || TypeInfoIsABase(c, type);
}
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (HasOwnTypeInfo<T>) return c && TypeInfoIsA(c, T::StaticTypeInfo()) ? static_cast<T*>(c) : nullptr;
    else return dynamic_cast<T*>(c);
}

} // namespace engine
