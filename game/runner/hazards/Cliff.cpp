/*
 * Kills the player on touch, recording this object as the killing obstacle first so that it is
 * already set when Dead runs.
 */
#include "game/runner/hazards/Cliff.h"

#include "engine/reflect/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerSystem.h"
#include "game/runner/LevelSystem.h"

void Cliff::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    PlayerSystem::Instance().killMeObstacle = engine::Ref<engine::GameObject>(gameObject());
    if (LevelSystem* level = LevelSystem::Instance.get()) level->Dead();
}

POPTOWN_REFLECT(Cliff)
