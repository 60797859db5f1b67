/*
 * Places the exit door by area and sends the player from the home to the runner. On waking, the
 * door takes the position of the last unlocked area with a table row, then follows later unlocks
 * through an event. Touching it as the player loads the battle scene and sends one analytics line
 * built from the save and the unlocked areas.
 */
#include "game/home/NextLevel.h"

#include "engine/reflect/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/core/StringHelper.h"
#include "game/home/BuildingSystem.h"
#include "game/save/PlayerData.h"
#include "game/services/SDKMgr.h"
#include "game/ui/SceneMgr.h"

namespace {
const CSVNextLevelDoorConfig::Item* RowFor(int buildingId) {
    for (const auto& row : CSVNextLevelDoorConfig::Instance().Items())
        if (row.nAreaID == buildingId) return &row;
    // Null means the area has no door row; both callers then leave the door where it stands.
    return nullptr;
}

struct AbilityShown {
    int level = 0, value = 0;
};
AbilityShown Ability(EPLAYERABILITY kind) {
    const AbilityModel& m = PlayerData::Instance().GetPlayerAbility(kind);
    // Without a current table row the level is still reported, with a value of 0.
    return {m.level(), m.curItem() ? m.curItem()->nValue : 0};
}

std::string Hundredths(int value) { return std::to_string(value / 100) + "." + std::to_string(value % 100); }
} // namespace

void NextLevel::Awake() {
    NextLevelDoorInit();
    // The callback captures this object, so the token is kept and OnDestroy removes it before the
    // object goes away.
    unlockToken_ = BuildingSystem::Instance().onBuildingUnlock.Add([this](int id) { CheckNextLevelDoorMove(id); });
}

void NextLevel::OnDestroy() {
    if (BuildingSystem::Exists()) BuildingSystem::Instance().onBuildingUnlock.Remove(unlockToken_);
}

void NextLevel::NextLevelDoorInit() {
    const auto areas = BuildingSystem::Instance().GetArea(true);
    // Walks from the last area down to index 1: three areas are tried as 2, then 1. With none or
    // one the loop body never runs.
    for (size_t i = areas.size(); i-- > 1;) // the first area is never looked at
        if (const auto* row = RowFor(areas[i]->Id)) {
            ChangePosition(*row);
            return;
        }
}

void NextLevel::CheckNextLevelDoorMove(int id) {
    if (const auto* row = RowFor(id)) ChangePosition(*row);
}

void NextLevel::ChangePosition(const CSVNextLevelDoorConfig::Item& row) {
    glm::vec3 p{0};
    if (!StringHelper::ParsePosition(row.nextPosition, p)) {
        engine::Log::Error("bad door position:" + row.nextPosition);
        return;
    }
    // Reached just with a position that parsed; a bad one is logged and the door stays put.
    transform()->SetPosition(p);
}

void NextLevel::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject()->CompareTag("Player")) LeaveHome();
}

void NextLevel::LeaveHome() {
    auto* scenes = SceneMgr::Instance.get();
    // A load already under way is this same exit: it is reported once.
    if (!scenes || scenes->isLoading() || scenes->curSceneIndex() != ESCENEINDEX::HOME) return;
    scenes->LoadScene(ESCENEINDEX::BATTLE);
    SDKMgr::Instance().SendAnalytics(QuitEvent());
}

std::string NextLevel::QuitEvent() {
    std::string areas;
    // The ids are joined by spaces, as in "1 2 5", because commas and semicolons already separate
    // the names, values and fields of the event.
    for (int id : BuildingSystem::Instance().GetAreaId(true)) areas += (areas.empty() ? "" : " ") + std::to_string(id);
    const auto store = Ability(EPLAYERABILITY::STOTRLIMIT);
    const auto coin = Ability(EPLAYERABILITY::COINSPEED);
    const auto speed = Ability(EPLAYERABILITY::HOMESPEED);
    return "ud_tycoon_quit|ty_section," + areas + ";ty_currency_amount," + std::to_string(PlayerData::Instance().curMoney) +
           ";ty_capacity_level," + std::to_string(store.level) + ";ty_capacity_value," + std::to_string(store.value) +
           ";ty_efficiency_level," + std::to_string(coin.level) + ";ty_efficiency_value," + Hundredths(coin.value) +
           ";ty_speed_level," + std::to_string(speed.level) + ";ty_speed_value," + Hundredths(speed.value);
}

POPTOWN_REFLECT(NextLevel)
