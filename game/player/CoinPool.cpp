/*
 * Recycles coin objects between flights. PlayerSystem takes coins for payments, and MoneyModel
 * gives them back on landing. Take prefers a waiting coin and builds a new one only when none is
 * usable.
 */
#include "game/player/CoinPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/assets/ResourceMgr.h"
#include "game/player/MoneyModel.h"
#include "game/player/PlayerSystem.h"

CoinPool& CoinPool::Instance() {
    static CoinPool pool;
    return pool;
}

engine::GameObject* CoinPool::Take(engine::Transform* parent) {
    while (!waiting_.empty()) {
        engine::GameObject* coin = waiting_.back().get();
        waiting_.pop_back();
        // A waiting coin may have been destroyed meanwhile; its entry is dropped and the next one
        // tried.
        if (!coin || coin->destroyQueued()) continue;
        engine::Transform* t = coin->transform();
        t->SetParent(parent, false);
        t->SetLocalPosition({0, 0, 0});
        t->SetLocalRotation({1, 0, 0, 0});
        t->SetLocalScale({1, 1, 1});
        // Clears the last flight before the coin is shown, so it cannot resume toward its old
        // target.
        if (auto* flight = coin->GetComponent<MoneyModel>()) flight->Rest();
        coin->SetActive(true);
        return coin;
    }
    engine::GameObject* coin = ResourceMgr::Instance().SyncInstantiatePrefab(PlayerSystem::moneyPath, parent);
    if (auto* flight = coin ? coin->GetComponent<MoneyModel>() : nullptr) flight->pooled_ = true;
    return coin;
}

void CoinPool::Give(engine::GameObject* coin) {
    if (!coin) return;
    coin->SetActive(false);
    waiting_.emplace_back(coin);
}
