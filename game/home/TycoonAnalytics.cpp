/*
 * Builds text pieces for analytics lines from the current game state, reading areas from
 * BuildingSystem and ability rows from PlayerData. It stores nothing, so each call reflects the
 * state at that moment.
 */
#include "game/home/TycoonAnalytics.h"

#include <utility>

#include "game/home/BuildingSystem.h"
#include "game/save/PlayerData.h"

std::string TycoonAnalytics::Hundredths(int v) { return std::to_string(v / 100) + "." + std::to_string(v % 100); }

std::string TycoonAnalytics::Sections() {
    std::string areas;
    for (int id : BuildingSystem::Instance().GetAreaId(true)) areas += (areas.empty() ? "" : " ") + std::to_string(id);
    return areas;
}

std::string TycoonAnalytics::AbilityFields() {
    PlayerData& data = PlayerData::Instance();
    // An ability without a current row reports level 0 and value 0.
    auto row = [&](EPLAYERABILITY k) {
        const auto* item = data.GetPlayerAbility(k).curItem();
        return std::pair<int, int>{item ? item->nLevel : 0, item ? item->nValue : 0};
    };
    const auto [l1, v1] = row(EPLAYERABILITY::STOTRLIMIT);
    const auto [l2, v2] = row(EPLAYERABILITY::HOMESPEED);
    const auto [l3, v3] = row(EPLAYERABILITY::COINSPEED);
    // COINSPEED feeds the efficiency fields and HOMESPEED the speed fields. Capacity is written
    // whole, the other two through Hundredths.
    return ";ty_capacity_level," + std::to_string(l1) + ";ty_capacity_value," + std::to_string(v1) +
           ";ty_efficiency_level," + std::to_string(l3) + ";ty_efficiency_value," + Hundredths(v3) +
           ";ty_speed_level," + std::to_string(l2) + ";ty_speed_value," + Hundredths(v2);
}
