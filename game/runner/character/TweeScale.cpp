/*
 * Restarts the scaling on every enable; a zero beginScale means starting from the current scale.
 */
#include "game/runner/character/TweeScale.h"

#include "engine/reflect/Reflect.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"

void TweeScale::OnEnable() {
    if (beginScale != glm::vec3(0)) transform()->SetLocalScale(beginScale);
    // A tween left from an earlier enable would compete with the new one.
    engine::Tween::Kill(transform());
    engine::Tween::Scale(transform(), targetScale, duration);
}

POPTOWN_REFLECT(TweeScale)
