#include "engine/reflect/ComponentRegistry.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterEngineComponents() {
    // Engine component types are listed here as their modules add them.
    ComponentRegistry::Register<Collider>();
    ComponentRegistry::Register<BoxCollider>();
    ComponentRegistry::Register<SphereCollider>();
    ComponentRegistry::Register<Rigidbody>();
}

} // namespace engine
