/*
 * Follows the start point's first child each fixed step, using the offset V measured on enabling,
 * or on the first step that finds a child.
 */
#include "game/runner/character/SetCamera.h"

#include "engine/reflect/Reflect.h"
#include "engine/core/GameObject.h"

engine::Transform* SetCamera::Target() const {
    if (!startpoint || startpoint->transform()->childCount() == 0) return nullptr;
    return startpoint->transform()->GetChild(0);
}

void SetCamera::SetCamera0() {
    engine::Transform* t = Target();
    captured_ = t != nullptr;
    if (t) V = transform()->position() - t->position();
}

void SetCamera::FixedUpdate() {
    engine::Transform* t = Target();
    if (!t) return;
    if (!captured_) SetCamera0();
    const glm::vec3 p = t->position();
    // V.x is unused: a target at x 5 puts the camera at 3.
    transform()->SetPosition({0.6f * p.x, p.y + V.y, p.z + V.z});
}

POPTOWN_REFLECT(SetCamera)
