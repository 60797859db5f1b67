#include "engine/reflect/ComponentRegistry.h"

#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterEngineComponents() {
    ComponentRegistry::Register<AudioSource>();
}

} // namespace engine
