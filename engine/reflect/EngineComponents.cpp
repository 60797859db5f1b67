#include "engine/reflect/ComponentRegistry.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TweenRunner.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterEngineComponents() {
    ComponentRegistry::Register<AudioSource>();
    ComponentRegistry::Register<Animation>();
    ComponentRegistry::Register<Animator>();
    ComponentRegistry::Register<PlayableDirector>();
    ComponentRegistry::Register<ParticleSystem>();
    ComponentRegistry::Register<TweenRunner>();
}

} // namespace engine
