#pragma once
#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"
#include "game/player/TroopMatrix.h"

class BuildingData;

// A building's money producer: shows the building's stored income as coins and pays it out to
// the character standing in it. With nothing to add it rests from Update until what Update reads
// changes: the clock's second (looked at as each frame starts), its store (collected, unlocked) or
// its stack (collected).
class MakeMoneyBuild : public engine::Behaviour {
public:
    int buildingID = 0;
    BuildingData* data = nullptr;
    engine::Ref<TroopMatrix> troopMatrix;
    engine::Ref<engine::Animation> anim;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDestroy() override;
    // Wakes the producers of `building` (its store changed outside their own callbacks).
    static void WakeFor(const BuildingData* building);

private:
    void Rest();
    void Wake();
    static void WakeAllOnNewSecond();
    bool resting_ = false;

public:
    POPTOWN_COMPONENT_DECL(MakeMoneyBuild, engine::Behaviour, buildingID, troopMatrix, anim)
};
