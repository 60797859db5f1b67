/*
 * Runs one coin spot through its cycle: hidden, marker shown, stack shown, hidden again. The
 * manager starts the cycle with an amount, the player's entry swaps the marker for a stack of
 * coins, and staying in the trigger collects it. Once the stack is empty the manager is told, so
 * that it can place another marker.
 */
#include "game/player/CoinPool.h"
#include "game/home/RandomCoinAreaModel.h"

#include "engine/reflect/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/home/RandomCoinAreaMgr.h"
#include "game/player/PlayerSystem.h"
#include "game/save/PlayerData.h"

void RandomCoinAreaModel::Awake() {
    if (coin) coin->SetActive(false);
    if (money) money->SetActive(false);
}

void RandomCoinAreaModel::MakeCoin(int value) {
    moneyNum = value;
    if (coin) coin->SetActive(true);
}

void RandomCoinAreaModel::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    // A stack still waiting to be collected, or a marker not shown, makes entry do nothing.
    if (canPickMoney || !coin || !coin->activeSelf()) return;
    coin->SetActive(false);
    if (money) money->SetActive(true);
    const int d = PlayerData::Instance().denomination;
    // An amount of 250 with a denomination of 100 gives 2 coins; a denomination of 0 or less gives
    // none and avoids the division.
    const int count = d > 0 ? moneyNum / d : 0;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* c = CoinPool::Instance().Take(money ? money->transform() : transform());
        if (c && troopMatrix) troopMatrix->AddItem(c, true);
    }
    canPickMoney = true;
}

void RandomCoinAreaModel::OnTriggerStay(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player") || !canPickMoney || !troopMatrix) return;
    PlayerSystem::Instance().PickUpMoney(moneyNum, *troopMatrix, PlayerData::Instance().denomination);
    // The empty stack, not the amount, ends the pick-up.
    if (troopMatrix->Count() > 0) return;
    canPickMoney = false;
    if (auto* mgr = RandomCoinAreaMgr::Instance.get()) mgr->AfterPickMoney();
    if (money) money->SetActive(false);
}

void RandomCoinAreaModel::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    PlayerSystem::Instance().changeMoneyNumOnce = 0;
}

POPTOWN_REFLECT(RandomCoinAreaModel)
