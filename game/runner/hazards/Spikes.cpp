/*
 * Moves the object along its local y in physics steps, alternating between travelling and resting.
 */
#include "game/runner/hazards/Spikes.h"

#include "engine/reflect/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void Spikes::FixedUpdate() {
    if (!uppoint || !downpoint) return;
    engine::Transform* t = transform();
    glm::vec3 p = t->localPosition();
    const float now = engine::Time::time();
    if (!stop && (p.y > uppoint->transform()->localPosition().y || p.y < downpoint->transform()->localPosition().y)) {
        lastTime = now;
        speed_m = 0;
        stop = true;
    }
    if (stop && now > lastTime + time) {
        stop = false;
        speed_m = speed;
        // The direction flips only when the rest ends, so the first step leads back from the end
        // that was passed.
        up = !up;
    }
    if (stop) return;
    p.y += up ? speed_m : -speed_m;
    t->SetLocalPosition(p);
}

POPTOWN_REFLECT(Spikes)
