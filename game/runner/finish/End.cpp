#include "game/runner/finish/End.h"

#include "engine/reflect/Reflect.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/runner/LevelSystem.h"

void End::Start() {
    if (effectRoot) effectRoot->SetActive(false);
}

void End::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    if (LevelSystem* level = LevelSystem::Instance.get()) level->SuccessLevel();
    if (!effectRoot) return;
    effectRoot->SetActive(true);
    // The confetti waits in the plate for this moment (a plate is built long before it is reached).
    for (auto* burst : effectRoot->GetComponentsInChildren<engine::ParticleSystem>()) burst->Play();
}

POPTOWN_REFLECT(End)
