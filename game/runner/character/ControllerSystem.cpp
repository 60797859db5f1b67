/*
 * Stores the controller object handed to SetCurControl as an engine Ref.
 */
#include "game/runner/character/ControllerSystem.h"

#include "engine/core/GameObject.h"

void ControllerSystem::SetCurControl(engine::GameObject* go) { curController = engine::Ref<engine::GameObject>(go); }
