/*
 * Turns the object once per Update in one of three modes. Two of them share Face and leave the
 * rotation alone when their camera or target is absent; the third needs no camera.
 */
#include "game/runner/character/UIRotateForCamera.h"

#include "engine/reflect/Reflect.h"
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/home/CameraFollow.h"

void UIRotateForCamera::Face(const glm::vec3& from) {
    const glm::vec3 dir = transform()->position() - from;
    // Normalizing a zero-length direction is undefined, so closer than about 0.0001 units the old
    // rotation stays.
    if (glm::dot(dir, dir) < 1e-8f) return;
    const glm::vec3 n = glm::normalize(dir);
    // A forward along the up axis needs another up.
    const glm::vec3 up = std::abs(n.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    transform()->SetRotation(glm::quatLookAtLH(n, up));
}

void UIRotateForCamera::Update() {
    switch (state) {
    case State::Camera:
        if (Camera) Face(Camera->transform()->position());
        break;
    case State::Player:
        if (Camera)
            if (auto* follow = Camera->gameObject()->GetComponent<CameraFollow>(); follow && follow->target)
                Face(follow->target->transform()->position());
        break;
    case State::Itself: {
        engine::Transform* t = transform();
        // Multiplying on the right spins about the object's own y axis, by speed degrees per
        // Update.
        t->SetLocalRotation(t->localRotation() * glm::angleAxis(glm::radians(speed), glm::vec3(0, 1, 0)));
        break;
    }
    }
}

POPTOWN_REFLECT(UIRotateForCamera)
