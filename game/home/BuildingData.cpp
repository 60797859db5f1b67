/*
 * Adds money and watched adverts to a building's totals, refreshes the matching flag and then
 * tells listeners the new total. Reaching a target unlocks nothing here: BuildingSystem checks the
 * conditions and calls SetUnlock.
 */
#include "game/home/BuildingData.h"

#include "engine/core/SaturatingMath.h"
#include "game/home/BuildingSystem.h"
#include "game/home/MakeMoneyBuild.h"
#include "game/player/PlayerSystem.h"
#include "game/ui/SceneMgr.h"

void BuildingData::ChangeUnlockMoney(int money) {
    if (money == 0) return;
    curMoneyForUnlock = engine::SaturatingAdd(curMoneyForUnlock, money);
    isMoneyEnough = curMoneyForUnlock >= item->nTargetMoney;
    onMoneyChange.Invoke(curMoneyForUnlock);
}

void BuildingData::OnWatchAD(int count) {
    if (count == 0) return;
    nWatchADCount = engine::SaturatingAdd(nWatchADCount, count);
    isADEnough = nWatchADCount >= item->nADCount;
    onADCountChange.Invoke(nWatchADCount);
}

// Reports the flags as they were last set. BuildingSystem::Conditions tests in this same order and
// stops at the first failure, so the flags after that one may date from an earlier check.
EBUILDINGUNLOCKCONDITION BuildingData::GetCheckConditionResult() const {
    if (!isRelativeCheck) return EBUILDINGUNLOCKCONDITION::NOTRELATIVE;
    if (!isLevelCheck) return EBUILDINGUNLOCKCONDITION::NOTLEVEL;
    if (!isMoneyEnough) return EBUILDINGUNLOCKCONDITION::NOTMONEY;
    if (!isADEnough) return EBUILDINGUNLOCKCONDITION::NOTAD;
    return EBUILDINGUNLOCKCONDITION::SUCCESSFUL;
}

void BuildingData::SetUnlock(int) {
    auto* scene = SceneMgr::Instance.get();
    if (scene && scene->curSceneIndex() == ESCENEINDEX::HOME) PlayerSystem::Instance().MakePhoneVibra(0.7f);
    // Set before OnUnlocked, because the buildings checked again there read this flag.
    _isUnlock = true;
    // There is no store yet while a saved record loads; Load passes the unlocked state to the
    // store it creates afterwards.
    if (gainModel) gainModel->ActiveGainMoney();
    MakeMoneyBuild::WakeFor(this);
    BuildingSystem::Instance().OnUnlocked(*this);
}

void BuildingData::CheckGainMoney() {
    if (_isUnlock && gainModel) gainModel->CalCurMoney();
}

void BuildingData::ChangeCurStoredMoney(int count) {
    if (gainModel) gainModel->ChangeCurMoney(count);
    MakeMoneyBuild::WakeFor(this);
}
