#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"

// Shows its target only once a building is unlocked (the travel objects of a locked area stay hidden).
class BuildingUnlockShow : public engine::Behaviour {
public:
    int buildingID = 1;
    engine::Ref<engine::GameObject> target;

    void Awake() override;
    void OnDestroy() override;
    void Refresh();

    POPTOWN_COMPONENT_DECL(BuildingUnlockShow, engine::Behaviour, buildingID, target, Refresh)

private:
    uint64_t unlockToken_ = 0;
};
