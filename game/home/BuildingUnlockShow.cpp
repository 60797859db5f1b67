/*
 * Switches the target on or off by the building's unlock state, at Awake and again whenever a
 * building unlocks, whichever it is, since the event's id is ignored.
 */
#include "game/home/BuildingUnlockShow.h"

#include "engine/reflect/Reflect.h"

#include "engine/core/GameObject.h"
#include "game/home/BuildingSystem.h"

void BuildingUnlockShow::Awake() {
    Refresh();
    unlockToken_ = BuildingSystem::Instance().onBuildingUnlock.Add([this](int) { Refresh(); });
}

void BuildingUnlockShow::OnDestroy() {
    if (BuildingSystem::Exists()) BuildingSystem::Instance().onBuildingUnlock.Remove(unlockToken_);
}

void BuildingUnlockShow::Refresh() {
    const BuildingData* data = BuildingSystem::Instance().GetBuildingData(buildingID);
    // An id without a record counts as locked.
    if (auto* t = target.get()) t->SetActive(data && data->isUnlock());
}

POPTOWN_REFLECT(BuildingUnlockShow)
