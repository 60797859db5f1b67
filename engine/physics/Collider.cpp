/*
 * Ties colliders to the physics world: enabling lists them, disabling takes them out. It also
 * wraps reflected field writes so that they raise shapeParamsVersion_ as the setters do, which
 * tells the world when its copied shapes need their parameters compared again.
 */
#include "engine/physics/Collider.h"

#include "engine/reflect/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at the collider's own object, so the nearest active body wins and a disabled one is
    // passed over.
    for (const Transform* t = transform(); t; t = t->parent())
        for (auto* rb : t->gameObject()->GetComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::OnEnable() { PhysicsWorld::Current().Add(this); }
void Collider::OnDisable() { PhysicsWorld::Current().Remove(this); }
// Freed without leaving (a prefab being built): the world drops the entry at its next step.
Collider::~Collider() {
    // A collider that left through Remove has SIZE_MAX here and raises no flag.
    if (slot_ != SIZE_MAX) PhysicsWorld::freedListed_ = true;
}

TypeInfo Collider::StampingWrites(TypeInfo info) {
    for (FieldInfo& f : info.fields) {
        f.set = [set = std::move(f.set)](Component* c, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
            ++shapeParamsVersion_;
            return set(c, j, ctx, err);
        };
        if (!f.prepare) continue;
        f.prepare = [prepare = std::move(f.prepare)](const nlohmann::json& j) -> FieldStep {
            FieldStep step = prepare(j);
            // An empty step goes back unwrapped, so the caller can still see that it is empty.
            if (!step) return step;
            return [step = std::move(step)](Component* c, LoadContext& ctx) {
                // Raised when the step runs, not when it is prepared, because only then does the
                // field change.
                ++shapeParamsVersion_;
                step(c, ctx);
            };
        };
    }
    return info;
}

// As POPTOWN_REFLECT, with the fields' writes stamped.
const TypeInfo& Collider::StaticTypeInfo() {
    static const TypeInfo info = StampingWrites(BuildTypeInfo<Collider>(
        "Collider", &ReflectedBase_::StaticTypeInfo(), [](TypeBuilder<Collider>& b) { ReflectMembers_(b); }));
    return info;
}

} // namespace engine
