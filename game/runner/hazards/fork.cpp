/*
 * Moves the object along its local y by `speed` per physics step, without resting at the ends.
 */
#include "game/runner/hazards/fork.h"

#include "engine/reflect/Reflect.h"
#include "engine/core/GameObject.h"

void fork::FixedUpdate() {
    if (!uppoint || !downpoint) return;
    engine::Transform* t = transform();
    glm::vec3 p = t->localPosition();
    // Checked before the move, so an end can be passed by up to one step.
    if (p.y > uppoint->transform()->localPosition().y) up = false;
    else if (p.y < downpoint->transform()->localPosition().y) up = true;
    p.y += up ? speed : -speed;
    t->SetLocalPosition(p);
}

POPTOWN_REFLECT(fork)
