/*
 * Plays the hint's enter clip for the player and, unlike its base, leaves the track speed alone.
 */
#include "game/runner/teaching/OffJump.h"

#include "engine/reflect/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void OffJump::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject()->CompareTag("Player")) PlayCube("TeachingCubeEnter");
}

POPTOWN_REFLECT(OffJump)
