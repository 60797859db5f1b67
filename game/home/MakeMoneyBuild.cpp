#include "game/player/CoinPool.h"
#include "game/home/MakeMoneyBuild.h"

#include "engine/reflect/Reflect.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/home/BuildingSystem.h"
#include "game/player/PlayerSystem.h"
#include "game/save/PlayerData.h"

namespace {
// The producers alive in the runtime `runtime`, and the frame-start hook that wakes them all when
// the clock's second changes (income grows by the second, and each Update stamps the second).
struct Producers {
    std::vector<MakeMoneyBuild*> all;
    engine::Runtime* runtime = nullptr;
    engine::Event<>::Token hook{};
    int64_t second = 0;
};
Producers& P() {
    static auto& p = *new Producers; // the game runs on one thread
    return p;
}
} // namespace

void MakeMoneyBuild::Awake() {
    data = BuildingSystem::Instance().GetBuildingData(buildingID);
    Producers& p = P();
    engine::Runtime& runtime = engine::Runtime::Get();
    if (p.runtime != &runtime) {
        // A runtime torn down runs every OnDestroy, so a new one starts with none listed.
        p.all.clear();
        p.runtime = &runtime;
        p.second = GainMoneyModel::Now();
        p.hook = runtime.onPollInput.Add([] { WakeAllOnNewSecond(); });
    }
    p.all.push_back(this);
}

void MakeMoneyBuild::OnDestroy() {
    Producers& p = P();
    std::erase(p.all, this);
    if (p.all.empty() && p.runtime) {
        p.runtime->onPollInput.Remove(p.hook);
        p.runtime = nullptr;
    }
}

void MakeMoneyBuild::WakeAllOnNewSecond() {
    Producers& p = P();
    const int64_t now = GainMoneyModel::Now();
    if (now == p.second) return;
    p.second = now;
    for (MakeMoneyBuild* b : p.all) b->Wake();
}

void MakeMoneyBuild::WakeFor(const BuildingData* building) {
    for (MakeMoneyBuild* b : P().all)
        if (b->data == building) b->Wake();
}

void MakeMoneyBuild::Rest() {
    if (resting_) return;
    resting_ = true;
    SetPassAwake(kUpdatePass, false);
}

void MakeMoneyBuild::Wake() {
    if (!resting_) return;
    resting_ = false;
    SetPassAwake(kUpdatePass, true);
}

void MakeMoneyBuild::Update() {
    // A return below leaves the store and stack so that the next Update in the same second, with the
    // same store and stack, changes nothing (the store's update is idempotent within a second): rest.
    if (!data || !troopMatrix) return Rest();
    data->CheckGainMoney();
    const int d = PlayerData::Instance().denomination;
    if (d <= 0 || troopMatrix->Count() >= data->CurStoredMoney() / d) return Rest();
    if (engine::GameObject* coin = CoinPool::Instance().Take(nullptr))
        troopMatrix->AddItem(coin, true);
}

void MakeMoneyBuild::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    if (anim) anim->Play();
}

void MakeMoneyBuild::OnTriggerStay(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player") || !data || !troopMatrix) return;
    Wake(); // the stack and the store change
    const int moved =
        PlayerSystem::Instance().PickUpMoney(data->CurStoredMoney(), *troopMatrix, PlayerData::Instance().denomination);
    data->ChangeCurStoredMoney(-moved);
}

void MakeMoneyBuild::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    if (data) BuildingSystem::Instance().SaveOneBuildingJsonData(buildingID);
    PlayerSystem::Instance().changeMoneyNumOnce = 0;
}

POPTOWN_REFLECT(MakeMoneyBuild)
