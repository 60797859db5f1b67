#include "engine/reflect/ComponentRegistry.h"

namespace engine {

void RegisterEngineComponents() {
    // Engine component types are listed here as their modules add them.
}

} // namespace engine
