#include "game/player/CoinPool.h"
#include "game/home/MakeMoneyBuild.h"

#include "engine/reflect/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/home/BuildingSystem.h"
#include "game/player/PlayerSystem.h"
#include "game/save/PlayerData.h"

void MakeMoneyBuild::Awake() { data = BuildingSystem::Instance().GetBuildingData(buildingID); }

void MakeMoneyBuild::Update() {
    if (!data || !troopMatrix) return;
    data->CheckGainMoney();
    const int d = PlayerData::Instance().denomination;
    if (d <= 0 || troopMatrix->Count() >= data->CurStoredMoney() / d) return;
    if (engine::GameObject* coin = CoinPool::Instance().Take(nullptr))
        troopMatrix->AddItem(coin, true);
}

void MakeMoneyBuild::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    if (anim) anim->Play();
}

void MakeMoneyBuild::OnTriggerStay(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player") || !data || !troopMatrix) return;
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
