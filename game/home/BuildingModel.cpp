/*
 * Shows a building as locked or unlocked and stages its unlock. Awake finds the record, checks it
 * and shows the result, and only then subscribes to the record's unlock event, so an unlock made
 * by that check swaps the model without effect, sound or analytics. A later unlock reaches the
 * handlers through BuildingSystem, after the buildings waiting for this one have been checked.
 */
#include "game/home/BuildingModel.h"

#include "engine/reflect/Reflect.h"

#include "engine/core/GameObject.h"
#include "game/home/BuildingSystem.h"
#include "game/home/TycoonAnalytics.h"
#include "game/player/PlayerSystem.h"
#include "game/save/PlayerData.h"
#include "game/services/AudioMgr.h"
#include "game/services/SDKMgr.h"

namespace {
constexpr int kGuideBuilding = 6;
constexpr int kTransportGuide = static_cast<int>(PlayerSystem::EGUIDETYPE::TRANSPORT);
} // namespace

bool BuildingModel::WantsGuide() const {
    return buildingID == kGuideBuilding && !PlayerSystem::Instance().CheckGuide({kTransportGuide}).empty();
}

void BuildingModel::Awake() {
    if (effect) effect->gameObject()->SetActive(false);
    data = BuildingSystem::Instance().GetBuildingData(buildingID);
    if (!data) return; // logged by the registry
    OnUnlockStateChange(BuildingSystem::Instance().CheckBD(*data));
    // Whether the guide is due is asked once, here, and not again when the building unlocks.
    if (WantsGuide()) tokens_.push_back(data->onBuildingUnlock.Add([this] { OpenGuide(); }));
    tokens_.push_back(data->onBuildingUnlock.Add([this] {
        CheckBuildingUnlock();
        PlayEffect();
        RefeshMaxUnlockID();
        UploadSDKData();
        PlayAudio();
    }));
}

void BuildingModel::OnDestroy() {
    // The records belong to BuildingSystem, so once it is gone data points to freed memory and
    // must not be touched.
    if (!data || !BuildingSystem::Exists()) return;
    for (uint64_t t : tokens_) data->onBuildingUnlock.Remove(t);
    tokens_.clear();
}

void BuildingModel::OnUnlockStateChange(bool unlock) {
    if (unlockGo) unlockGo->SetActive(unlock);
    if (lockGo) lockGo->SetActive(!unlock);
}

void BuildingModel::CheckBuildingUnlock() {
    if (data) OnUnlockStateChange(data->isUnlock());
}

void BuildingModel::PlayEffect() {
    if (!effect) return;
    effect->gameObject()->SetActive(true);
    effect->Play();
}

void BuildingModel::PlayAudio() {
    if (auto* audio = AudioMgr::Instance.get()) audio->PlaySoundEffectOnce(unlockSound, 1, false);
}

void BuildingModel::OpenGuide() { PlayerSystem::Instance().OpenGuide({kTransportGuide}); }

// Runs inside the unlock event, and BuildingSystem::Finish saves the player file right after the
// events, so the new maximum is in place by then.
void BuildingModel::RefeshMaxUnlockID() {
    PlayerData& player = PlayerData::Instance();
    if (!data || !data->item || player.nMaxBuildID == buildingID) return;
    // The maximum only rises: at 5, unlocking 7 makes it 7, and unlocking 6 afterwards leaves it
    // there. Rows with a limit of -1 do not count, as in BuildingSystem::Init.
    if (data->item->nlevelLimitNum != -1 && buildingID > player.nMaxBuildID) player.nMaxBuildID = buildingID;
}

std::string BuildingModel::UnlockEventText() const {
    const auto* item = data ? data->item : nullptr;
    // The event name ends at the bar; key and value pairs follow, split by semicolons. Without a
    // table row the numbers are sent as 0.
    return "ud_tycoon_building_unlock|ty_section," + TycoonAnalytics::Sections() + ";ty_building_number," +
           std::to_string(buildingID) + ";ty_building_productivity," + std::to_string(item ? item->nUpSpeed : 0) +
           ";ty_unlock_consume," + std::to_string(item ? item->nTargetMoney : 0) + TycoonAnalytics::AbilityFields();
}

void BuildingModel::UploadSDKData() { SDKMgr::Instance().SendAnalytics(UnlockEventText()); }

POPTOWN_REFLECT(BuildingModel)
