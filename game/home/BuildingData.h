#pragma once
#include <memory>

#include "engine/core/Event.h"
#include "game/home/EBUILDINGUNLOCKCONDITION.h"
#include "game/home/GainMoneyModel.h"
#include "game/tables/CSVBuildingUnlock.h"

// One building: what was paid and watched toward unlocking it, and its income store once unlocked.
class BuildingData {
public:
    using Item = CSVBuildingUnlock::Item;

    int Id = 0;
    int curMoneyForUnlock = 0;
    int nWatchADCount = 0;
    engine::Event<int> onMoneyChange;   // the new paid total
    engine::Event<int> onADCountChange; // the new advert count
    engine::Event<> onBuildingUnlock;
    std::unique_ptr<GainMoneyModel> gainModel; // present once the record is fully created
    bool isMoneyEnough = false;
    bool isADEnough = false;
    bool isRelativeCheck = false;
    bool isLevelCheck = false;
    const Item* item = nullptr;

    BuildingData(int id, const Item* row) : Id(id), item(row) {}

    bool isUnlock() const { return _isUnlock; }
    int CurStoredMoney() const { return gainModel ? gainModel->CurMoney() : 0; }

    void ChangeUnlockMoney(int money);
    void OnWatchAD(int count);
    EBUILDINGUNLOCKCONDITION GetCheckConditionResult() const;
    // Marks the building unlocked and lets the buildings waiting for it check again (the argument is unused).
    void SetUnlock(int unused = 0);
    void CheckGainMoney();
    void ChangeCurStoredMoney(int count);

private:
    bool _isUnlock = false;
};
