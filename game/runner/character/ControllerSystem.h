#pragma once
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"

namespace engine {
class GameObject;
}

// Remembers the current controller object; nothing reads it yet.
class ControllerSystem : public Singleton<ControllerSystem> {
public:
    engine::Ref<engine::GameObject> curController;
    void SetCurControl(engine::GameObject* go);
};
