#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ReflectDecl.h"
#include "game/tables/CSVNextLevelDoorConfig.h"

// The next-level door: placed by the furthest unlocked area that has a door row, moved on each
// such unlock; walking in leaves the home for the next runner level.
class NextLevel : public engine::Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void NextLevelDoorInit();
    void CheckNextLevelDoorMove(int id);
    void ChangePosition(const CSVNextLevelDoorConfig::Item& row);

    // Loads the runner scene and reports leaving the home (the door and the home window's go button).
    static void LeaveHome();
    // "ud_tycoon_quit|ty_section,..." with the unlocked areas and the three abilities.
    static std::string QuitEvent();

    POPTOWN_COMPONENT_DECL(NextLevel, engine::Behaviour, NextLevelDoorInit, CheckNextLevelDoorMove)

private:
    uint64_t unlockToken_ = 0;
};
