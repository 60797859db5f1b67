/*
 * Flies a coin to a target and returns it to the pool, or destroys it, on arrival. Move sets up
 * the arc and enables the behaviour, Update advances it, and Rest wipes the state for reuse.
 */
#include "game/player/MoneyModel.h"

#include "engine/reflect/Reflect.h"

#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/player/CoinPool.h"
#include "game/player/PlayerSystem.h"

void MoneyModel::Move(engine::GameObject* to) {
    target = engine::Ref<engine::GameObject>(to);
    if (!to) return;
    const glm::vec3 from = transform()->position();
    const glm::vec3 end = to->transform()->position();
    midPoint = (from + end) * 0.5f;
    const engine::GameObject* character = PlayerSystem::Instance().charPrefab.get();
    // The bend sits height above the character, or above the higher end when there is none.
    midPoint.y = (character ? character->transform()->position().y : std::max(from.y, end.y)) + height;
    canMove = true;
    SetEnabled(true);
}

void MoneyModel::Rest() {
    target = {};
    canMove = false;
    midPoint = P = glm::vec3(0);
    t = 0;
    SetEnabled(true);
    // No frame is numbered -1, so a coin taken in a fixed step does not wait.
    waitFrame_ = engine::Time::inFixedTimeStep() ? -1 : engine::Time::frameCount();
}

void MoneyModel::Update() {
    if (waitFrame_ == engine::Time::frameCount()) return;
    if (!canMove) {
        // A coin at rest (in a stack) leaves the frame pass until Move sends it off.
        SetEnabled(false);
        return;
    }
    engine::GameObject* to = target.get();
    const glm::vec3 here = transform()->position();
    // The flight ends when the target is gone, is nearer than one unit, or t has run out.
    if (!to || glm::distance(here, to->transform()->position()) < 1 || t >= 1) {
        canMove = false;
        if (pooled_ || engine::AssetDatabase::IsInstance(gameObject()))
            CoinPool::Instance().Give(gameObject());
        else
            engine::Object::Destroy(gameObject());
        return;
    }
    const float u = 1 - t;
    // Quadratic Bezier weights, at t = 0.5 a quarter, a half and a quarter, but starting from the
    // coin's present position rather than its launch point.
    P = u * u * here + 2 * t * u * midPoint + t * t * to->transform()->position();
    transform()->SetPosition(P);
    t += moveSpeed / 100 * engine::Time::deltaTime();
}

POPTOWN_REFLECT(MoneyModel)
