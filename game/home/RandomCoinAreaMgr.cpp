/*
 * Spawns coin markers on a timer measured in whole wall-clock seconds. The spots are gathered from
 * the children once; when the interval has passed, the list of free spots near the character is
 * rebuilt and a random one gets the marker. A spot reports back after its stack is collected,
 * which frees a place in the count and restarts the timer with another interval.
 */
#include "game/home/RandomCoinAreaMgr.h"

#include "engine/reflect/Reflect.h"

#include <glm/glm.hpp>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/home/BuildingSystem.h"
#include "game/home/RandomCoinAreaModel.h"
#include "game/player/PlayerSystem.h"

int RandomCoinAreaMgr::Now() { return static_cast<int>(engine::WallClock::Current().UtcSeconds()); }

void RandomCoinAreaMgr::Awake() {
    if (!RegisterInstance()) return;
    for (auto* spot : gameObject()->GetComponentsInChildren<RandomCoinAreaModel>(false))
        totalCoinAreaModels.emplace_back(spot);
    interval = firstCoinInterval;
    startTime = Now();
}

void RandomCoinAreaMgr::Update() {
    const BuildingData* last = BuildingSystem::Instance().LastArea(true);
    if (!last) {
        // Keeps restarting the timer while no area is unlocked, so the first interval is counted
        // from the first unlock.
        startTime = Now();
        return;
    }
    moneyAmount = last->item ? last->item->nRandomMoneyNum : 0;
    nowTime = Now();
    // The interval must be exceeded, not just reached: with 30, a marker can appear from second
    // 31.
    if (nowTime - startTime <= interval || coinNum >= maxCoinNum) return;
    SetCoinAreaModelsList();
    if (coinAreaModels.empty()) return; // tried again next frame, the timer runs on
    coinAreaModels[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(coinAreaModels.size())))]->MakeCoin(
        moneyAmount);
    ++coinNum;
    startTime = nowTime;
    interval = makeCoinInterval;
}

void RandomCoinAreaMgr::AfterPickMoney() {
    interval = afterPickUpInterval;
    // Uses the time read by the last full Update, not a fresh one.
    startTime = nowTime;
    --coinNum;
}

void RandomCoinAreaMgr::SetCoinAreaModelsList() {
    coinAreaModels.clear();
    const engine::GameObject* character = PlayerSystem::Instance().charPrefab.get();
    const engine::Transform* body = character ? character->transform()->parent() : nullptr;
    // Without a character the list stays empty and Update tries again.
    if (!body) return;
    const glm::vec3 at = body->position();
    for (auto& ref : totalCoinAreaModels) {
        RandomCoinAreaModel* spot = ref.get();
        if (!spot || !spot->gameObject()->activeInHierarchy()) continue;
        if (glm::distance(spot->transform()->position(), at) > static_cast<float>(radius)) continue;
        // A spot showing its marker or its stack is still in use and must not be filled twice.
        if ((spot->coin && spot->coin->activeSelf()) || (spot->money && spot->money->activeSelf())) continue;
        coinAreaModels.push_back(spot);
    }
}

POPTOWN_REFLECT(RandomCoinAreaMgr)
