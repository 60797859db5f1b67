/*
 * When the player enters, loads the score-down effect and leaves the size of the loss to
 * ScoreSystem. Each new entry counts again.
 */
#include "game/runner/hazards/HurtObstacle.h"

#include "engine/reflect/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerSystem.h"
#include "game/player/ScoreSystem.h"

void HurtObstacle::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    PlayerSystem::Instance().LoadEffectPrefab(effectPath, true);
    ScoreSystem::Instance().DoObstacle();
}

POPTOWN_REFLECT(HurtObstacle)
