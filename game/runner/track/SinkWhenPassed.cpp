/*
 * Waits until the runner is far enough past the piece, notes where its children stand, then lowers
 * them a little each frame and finally switches its own update off.
 */
#include "game/runner/track/SinkWhenPassed.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "game/runner/LevelSystem.h"
#include "game/runner/character/Control.h"

void SinkWhenPassed::Update() {
    if (progress_ >= 1) return SetPassAwake(kUpdatePass, false); // down for good
    if (progress_ < 0) {
        const LevelSystem* level = LevelSystem::Instance.get();
        const Control* runner = level ? level->controller.get() : nullptr;
        if (!runner || transform()->position().z > runner->transform()->position().z - behind) return;
        progress_ = 0;
        // Noted once: each frame sets the start position minus the whole drop, so rounding errors
        // do not add up.
        for (engine::Transform* child : transform()->children())
            parts_.emplace_back(engine::Ref<engine::GameObject>(child->gameObject()), child->localPosition());
    }
    // A duration of 0 or less finishes the drop in this frame.
    progress_ = duration > 0 ? std::min(1.0f, progress_ + engine::Time::deltaTime() / duration) : 1.0f;
    // Eases in: starts gently, then drops.
    const float drop = depth * (1 - std::cos(progress_ * std::numbers::pi_v<float> / 2));
    for (auto& [part, from] : parts_)
        if (engine::GameObject* go = part.get()) go->transform()->SetLocalPosition(from - glm::vec3(0, drop, 0));
}

POPTOWN_REFLECT(SinkWhenPassed)
