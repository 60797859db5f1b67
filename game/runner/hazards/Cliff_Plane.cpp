#include "game/runner/hazards/Cliff_Plane.h"

#include "engine/reflect/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void Cliff_Plane::Update() {
    engine::Transform* t = transform();
    const float x = t->position().x;
    if (x >= 2.5f) moveDir = {-1, 0, 0};
    else if (x <= -2.5f) moveDir = {1, 0, 0};
    // In its own space: the step turns with the object.
    t->SetLocalPosition(t->localPosition() + t->localRotation() * (moveDir * speed * engine::Time::deltaTime()));
}

POPTOWN_REFLECT(Cliff_Plane)
