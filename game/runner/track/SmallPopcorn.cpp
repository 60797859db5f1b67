/*
 * Turns the piece by speed degrees per fixed step and, when the player touches it, shows the
 * effect and adds Gain of the current score.
 */
#include "game/runner/track/SmallPopcorn.h"

#include "engine/reflect/Reflect.h"
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerSystem.h"
#include "game/player/ScoreSystem.h"

void SmallPopcorn::FixedUpdate() {
    engine::Transform* t = transform();
    t->SetLocalRotation(t->localRotation() * glm::angleAxis(glm::radians(speed), glm::vec3(0, 0, 1)));
}

void SmallPopcorn::OnTriggerEnter(engine::Collider& other) {
    // Destruction is only queued, so another of the player's colliders may still enter;
    // destroyQueued keeps the piece from counting twice.
    if (!other.gameObject()->CompareTag("Player") || gameObject()->destroyQueued()) return;
    PlayerSystem& player = PlayerSystem::Instance();
    player.LoadEffectPrefab(effectPath, true);
    player.MakePhoneVibra(0.01f);
    engine::Object::Destroy(gameObject());
    ScoreSystem& score = ScoreSystem::Instance();
    score.DoPlus(Gain(score.curScore()));
}

POPTOWN_REFLECT(SmallPopcorn)
