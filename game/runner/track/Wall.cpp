#include "game/runner/track/Wall.h"

#include "engine/reflect/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void Wall::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    // A gate already passed is gone; the wall then leads nowhere.
    Door* door = other.transform()->position().x < 0 ? obLeft.get() : obRight.get();
    if (door) door->TriggerEnter();
}

POPTOWN_REFLECT(Wall)
