/*
 * Eases the object toward targetPoint while goUP is set, as a damped spring. The argument zero
 * carries the velocity between frames, so it must keep its value from call to call.
 */
#include "game/runner/finish/GoUp.h"

#include "engine/reflect/Reflect.h"
#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void GoUp::Update() {
    if (!goUP) return;
    transform()->SetLocalPosition(
        SmoothDamp(transform()->localPosition(), targetPoint, zero, smoothTime, engine::Time::deltaTime()));
}

glm::vec3 GoUp::SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float time,
                           float dt) {
    if (dt <= 0) return current;
    time = std::max(0.0001f, time);
    // The spring's exact decay, approximated by a polynomial that stays stable for large steps.
    const float omega = 2.0f / time;
    const float x = omega * dt;
    // With time 0.5 and dt 0.02, omega is 4, x is 0.08 and decay about 0.923.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 out = target + (change + temp) * decay;
    // Never overshoot: arriving stops the motion.
    if (glm::dot(target - current, out - target) > 0) {
        out = target;
        velocity = glm::vec3(0);
    }
    return out;
}

POPTOWN_REFLECT(GoUp)
