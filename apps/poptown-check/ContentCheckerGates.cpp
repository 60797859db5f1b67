#include <cmath>

#include "ContentChecker.h"
#include "ContentCheckerText.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/runner/track/Door.h"
#include "game/runner/track/PlateSystem.h"
#include "game/tables/CSVAbilityLevel.h"
#include "game/tables/CSVBuildingUnlock.h"
#include "game/tables/CSVLevelConfig.h"
#include "game/tables/CSVPlateInfo.h"

// The runner's gate pairs: each level's pair count has a percentage list, and no good gate shows a
// label that leaves the score as it is.

using namespace content_check;

namespace {
// A plate template instantiated for counting and valuing its special gates.
struct PlateGates {
    engine::GameObject* ins = nullptr;
    std::vector<Door*> special; // in the order the plate system takes them
};
} // namespace

void ContentChecker::CheckGatePairs() {
    const std::string plateFile = kTables + std::string("CSVPlateInfo.csv");
    const std::string levelFile = kTables + std::string("CSVLevelConfig.csv");
    if (runnerLevels_.empty()) {
        Add("Assets/Scenes", "LevelSystem", "no scene holds the runner level object; no gate percentages");
        return;
    }
    // Each plate's special gates, from its template as the game builds it.
    std::map<int, PlateGates> plates;
    for (const auto& row : CSVPlateInfo::Instance().Items()) {
        if (!Exists(row.strLoadPath)) continue; // reported with the table
        engine::LogCapture capture;
        PlateGates p;
        p.ins = engine::AssetDatabase::Instantiate(row.strLoadPath);
        if (!p.ins) {
            Add(plateFile, Row(row.nID), "template does not load: " + row.strLoadPath);
            continue;
        }
        for (const auto& line : capture.Lines())
            if (line.level != engine::LogLevel::Info) Add(row.strLoadPath, "load", line.text);
        p.special = PlateSystem::Instance().CollectDoorInfo(p.ins->GetComponentsInChildren<Door>());
        if (p.special.size() % 2 != 0)
            Add(plateFile, Row(row.nID),
                std::to_string(p.special.size()) + " special gates: an odd count leaves every gate of its level unvalued");
        plates.emplace(row.nID, std::move(p));
    }
    auto gatesOf = [&](int id) {
        auto it = plates.find(id);
        return it == plates.end() ? 0 : static_cast<int>(it->second.special.size());
    };
    auto pairsOf = [&](const std::vector<int>& ids) {
        int gates = 0;
        for (int id : ids) gates += gatesOf(id);
        return gates / 2;
    };

    // The pair counts every level can produce: table levels as they stand, loop levels by their draws.
    std::map<int, std::string> counts; // pair count -> the first level row producing it
    const auto& levels = CSVLevelConfig::Instance();
    const int maxLevel = levels.Count();
    for (const RunnerLevel& runner : runnerLevels_) {
        counts.clear();
        for (const auto& row : levels.Items()) {
            if (row.nID >= maxLevel || row.listPlate.size() < 3) continue; // the last row is the loop template
            counts.emplace(pairsOf(row.listPlate), Row(row.nID));
        }
        if (const auto* loop = levels.GetItem(maxLevel); loop && loop->listPlate.size() >= 2) {
            const auto& p = loop->listPlate;
            const int n = static_cast<int>(p.size());
            // Gate counts: the first plate and the last two, plus every sum of the middle draws.
            std::set<int> sums{gatesOf(p[0]) + gatesOf(p[static_cast<size_t>(n - 2)]) + gatesOf(p[static_cast<size_t>(n - 1)])};
            if (n >= 4)
                for (int draw = 0; draw < runner.maxPlateCount - 3; ++draw) {
                    std::set<int> next;
                    for (int s : sums)
                        for (int i = 1; i <= n - 3; ++i) next.insert(s + gatesOf(p[static_cast<size_t>(i)]));
                    sums = std::move(next);
                }
            for (int s : sums) counts.emplace(s / 2, Row(maxLevel) + " (drawn loop levels)");
        }
        for (const auto& [pairs, by] : counts)
            if (pairs > 0 && !runner.percentages.contains(pairs))
                Add(runner.file, "Level: LevelSystem.doorPercentageArr",
                    "no percentage list of " + std::to_string(pairs) + " entries for the " + std::to_string(pairs) +
                        " gate pairs of " + levelFile + " " + by);
    }

    // The special gates of the table levels valued without noise, for each level limit a player can
    // meet and the starting score of a new player: a good gate that shows a no-op label is a fault.
    std::set<int> limits{2500};
    for (const auto& b : CSVBuildingUnlock::Instance().Items())
        if (b.nlevelLimitNum > 0) limits.insert(b.nlevelLimitNum);
    float start = 100;
    for (const auto& a : CSVAbilityLevel::Instance().Items())
        if (a.nType == 5 && a.nLevel == 1) start = static_cast<float>(a.nValue);
    const RunnerLevel& runner = runnerLevels_.front();
    for (const auto& row : levels.Items()) {
        if (row.nID >= maxLevel) continue;
        std::vector<engine::Ref<Door>> gates;
        std::vector<int> plateOf;
        for (int id : row.listPlate)
            if (auto it = plates.find(id); it != plates.end())
                for (Door* d : it->second.special) gates.emplace_back(d), plateOf.push_back(id);
        const auto pct = runner.percentages.find(static_cast<int>(gates.size() / 2));
        if (gates.empty() || gates.size() % 2 != 0 || pct == runner.percentages.end()) continue;
        std::map<size_t, std::vector<std::string>> noOps; // gate index -> "label at limit"
        for (int limit : limits) {
            engine::LogCapture quiet;
            PlateSystem::Instance().CalculateDoorValue(gates, limit, &pct->second, start, 0);
            for (size_t i = 0; i < gates.size(); ++i)
                if (IsNoOpLabel(gates[i]->label(), gates[i]->countType == Door::CountType::ACTOR))
                    noOps[i].push_back(gates[i]->label() + " at level limit " + std::to_string(limit));
        }
        for (const auto& [i, seen] : noOps) {
            std::string list;
            for (const auto& s : seen) list += (list.empty() ? "" : ", ") + s;
            Add(levelFile, Row(row.nID),
                "special gate " + std::to_string(i + 1) + " (pair " + std::to_string(i / 2 + 1) + ", plate row " +
                    std::to_string(plateOf[i]) + ") is the good choice but shows a no-op label: " + list +
                    " (starting score " + std::to_string(static_cast<int>(start)) + ", no noise)");
        }
    }
    for (auto& [id, p] : plates)
        if (p.ins && p.ins->IsAlive()) engine::AssetDatabase::ReleaseInstance(p.ins);
}
