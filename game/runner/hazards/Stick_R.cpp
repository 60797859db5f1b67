/*
 * Turns the object by `speed` degrees per physics step; multiplying on the right keeps the turn
 * about its own axis.
 */
#include "game/runner/hazards/Stick_R.h"

#include "engine/reflect/Reflect.h"
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"

void Stick_R::FixedUpdate() {
    engine::Transform* t = transform();
    t->SetLocalRotation(t->localRotation() * glm::angleAxis(glm::radians(speed), glm::vec3(0, 1, 0)));
}

POPTOWN_REFLECT(Stick_R)
