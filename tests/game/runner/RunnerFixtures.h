#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "game/runner/Door.h"

// A gate object on its own, placed at world z.
inline Door* MakeDoor(Door::CountType type, bool special, float z = 0, const std::string& name = "Door") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition({0, 0, z});
    Door* d = go->AddComponent<Door>();
    d->countType = type;
    d->spcialDoor = special;
    return d;
}
