#include "engine/physics/Collider.h"

#include "engine/reflect/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = transform(); t; t = t->parent())
        for (auto* rb : t->gameObject()->GetComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::OnEnable() { PhysicsWorld::Current().Add(this); }
void Collider::OnDisable() { PhysicsWorld::Current().Remove(this); }
// Freed without leaving (a prefab being built): the world drops the entry at its next step.
Collider::~Collider() {
    if (slot_ != SIZE_MAX) PhysicsWorld::freedListed_ = true;
}

POPTOWN_REFLECT(Collider)

} // namespace engine
