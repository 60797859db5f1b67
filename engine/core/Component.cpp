/*
 * Answers a component's questions through its GameObject and supplies the base type info and the
 * slower path of type tests.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"

namespace engine {

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
// Unlike transform(), this needs a component that has joined an object.
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& t) const { return gameObject_->CompareTag(t); }

const TypeInfo& Component::StaticTypeInfo() {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = "Component";
        return t;
    }();
    return info;
}
const TypeInfo& Component::GetTypeInfo() const { return StaticTypeInfo(); }

bool TypeInfoIsABase(const Component* c, const TypeInfo& type) {
    // Before joining, the kept type is null and the virtual call supplies it.
    const TypeInfo* t = c->joinedType();
    return (t ? t : &c->GetTypeInfo())->IsA(type);
}

} // namespace engine
