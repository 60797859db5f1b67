#pragma once
#include <cstdint>

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"
#include "engine/ui/TextMesh.h"
#include "game/tables/CSVBuildingUnlock.h"
#include "game/ui/ProgressMask.h"

class BuildingData;

// The pad in front of a locked building: takes the character's coins toward the building's price
// and tells what is still missing.
class UnlockBuildingArea : public engine::Behaviour {
public:
    int buildID = 0;
    engine::Ref<ProgressMask> progressMask;
    engine::Ref<engine::TextMesh> notice;
    BuildingData* targetBuild = nullptr;
    const CSVBuildingUnlock::Item* csvItem = nullptr;
    engine::Ref<engine::Animation> anim;

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void RefreshUI(int money);
    void RefreshNoParam(int id);
    void ChangeBuildingMoney(int money);
    void ChangeBuildingWatchAD(int adCount);

    // The notice for the building's first unmet condition.
    std::string NoticeText() const;

    POPTOWN_COMPONENT_DECL(UnlockBuildingArea, engine::Behaviour, buildID, progressMask, notice, anim)

private:
    uint64_t unlockToken_ = 0, moneyToken_ = 0;
};
