/*
 * Ties a trigger pad to one building's unlock record. Awake looks the record up by buildID and
 * subscribes to its money event and to the registry's unlock event. While the player stands on the
 * pad, coins taken through PlayerSystem are credited to the record, and the mask and notice are
 * redrawn from it. If the record was not found, targetBuild stays null and the handlers leave the
 * building alone.
 */
#include "game/home/UnlockBuildingArea.h"

#include "engine/reflect/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/home/BuildingSystem.h"
#include "game/player/PlayerSystem.h"
#include "game/tables/CSVLanguageCommon.h"

namespace {
// A key missing from the table is shown as it is. Only the first "{0}" is replaced, and a text
// without one comes back unchanged.
std::string Localized(const std::string& key, int arg) {
    std::string text = CSVLanguageCommon::Instance().GetValueByKey(key).value_or(key);
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(arg));
    return text;
}
} // namespace

void UnlockBuildingArea::Awake() {
    BuildingSystem& buildings = BuildingSystem::Instance();
    targetBuild = buildings.GetBuildingData(buildID);
    if (!targetBuild) return; // logged by the registry
    // Runs before the handlers are added, so the closing RefreshUI(0) is what draws the result of
    // this first check.
    buildings.CheckBuildingUnlock(buildID);
    csvItem = targetBuild->item;
    unlockToken_ = buildings.onBuildingUnlock.Add([this](int id) { RefreshNoParam(id); });
    moneyToken_ = targetBuild->onMoneyChange.Add([this](int money) { RefreshUI(money); });
    RefreshUI(0);
}

void UnlockBuildingArea::OnDestroy() {
    // A null targetBuild means Awake subscribed nothing. The registry may already be gone at
    // teardown, so its existence is checked before Instance is used.
    if (!targetBuild || !BuildingSystem::Exists()) return;
    BuildingSystem::Instance().onBuildingUnlock.Remove(unlockToken_);
    targetBuild->onMoneyChange.Remove(moneyToken_);
}

void UnlockBuildingArea::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    if (anim) anim->Play();
}

void UnlockBuildingArea::OnTriggerStay(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player") || !targetBuild) return;
    // Coins are taken only while money is the condition in the way. A pad held back by area, level
    // or adverts leaves the player's money alone.
    if (targetBuild->isUnlock() || targetBuild->GetCheckConditionResult() != EBUILDINGUNLOCKCONDITION::NOTMONEY) return;
    ChangeBuildingMoney(PlayerSystem::Instance().PutDownMoney(gameObject()));
}

void UnlockBuildingArea::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    if (targetBuild) BuildingSystem::Instance().SaveOneBuildingJsonData(buildID);
    // Drops the running total so that no part of a coin carries over to the next pad: with a
    // denomination of 10, a leftover 7 would make the first coin there due after 3.
    PlayerSystem::Instance().changeMoneyNumOnce = 0;
}

std::string UnlockBuildingArea::NoticeText() const {
    if (!targetBuild || !csvItem) return "";
    switch (targetBuild->GetCheckConditionResult()) {
    case EBUILDINGUNLOCKCONDITION::NOTRELATIVE: return Localized("AreaNotUnlock", csvItem->nAreaID);
    case EBUILDINGUNLOCKCONDITION::NOTLEVEL: return Localized("MeetLevel", csvItem->nUnlockLevelID);
    case EBUILDINGUNLOCKCONDITION::NOTMONEY:
        return "$ " + std::to_string(targetBuild->curMoneyForUnlock) + "/" + std::to_string(csvItem->nTargetMoney);
    case EBUILDINGUNLOCKCONDITION::NOTAD:
        return "AD " + std::to_string(targetBuild->nWatchADCount) + "/" + std::to_string(csvItem->nADCount);
    case EBUILDINGUNLOCKCONDITION::SUCCESSFUL: return "Unlock";
    }
    return "";
}

void UnlockBuildingArea::RefreshUI(int) {
    if (!targetBuild || !csvItem) return;
    // Nothing to pay counts as paid in full.
    const float fraction = csvItem->nTargetMoney > 0 ? static_cast<float>(targetBuild->curMoneyForUnlock) /
                                                           static_cast<float>(csvItem->nTargetMoney)
                                                     : 1.0f;
    // With 50 paid of 200 the mask gets 0.25.
    if (progressMask) progressMask->SetValue(fraction);
    if (notice) notice->SetText(NoticeText());
}

// The id is ignored: whichever building was unlocked, this pad checks its own again, as its
// condition may depend on the other one.
void UnlockBuildingArea::RefreshNoParam(int) {
    BuildingSystem::Instance().CheckBuildingUnlock(buildID);
    RefreshUI(0);
}

void UnlockBuildingArea::ChangeBuildingMoney(int money) {
    if (!targetBuild) return;
    targetBuild->ChangeUnlockMoney(money);
    if (targetBuild->isMoneyEnough) BuildingSystem::Instance().CheckBuildingUnlock(buildID);
    RefreshUI(0);
}

void UnlockBuildingArea::ChangeBuildingWatchAD(int adCount) {
    if (!targetBuild) return;
    targetBuild->OnWatchAD(adCount);
    if (targetBuild->isADEnough) BuildingSystem::Instance().CheckBuildingUnlock(buildID);
}

POPTOWN_REFLECT(UnlockBuildingArea)
