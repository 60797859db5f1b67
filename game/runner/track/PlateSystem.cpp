/*
 * Lays plates end to end along z and gives their special gates numbers that lead an expected score
 * to percentages of the level's limit. SetPlateData drives this: GetNewPlate places a plate behind
 * the last one in inGamePlateModelList and appends its gates to doorList, which CalculateDoorValue
 * then reads two at a time. A plate has to be in the list before the next is built, because the
 * next position comes from the list's back. UpdatePlatePosition later moves the same plates by
 * speed.
 */
#include "game/runner/track/PlateSystem.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/assets/ResourceMgr.h"
#include "game/runner/track/Door.h"
#include "game/runner/LevelSystem.h"
#include "game/player/ScoreSystem.h"
#include "game/tables/CSVPlateInfo.h"

using engine::Log;
using CountType = Door::CountType;

namespace {

bool Additive(CountType t) { return t == CountType::PLUS || t == CountType::ACTOR; }

// A background drawn from the row's list, made a child of the plate; none when the list is empty.
engine::GameObject* LoadBackground(const std::vector<std::string>& paths, engine::GameObject* plate) {
    if (paths.empty()) return nullptr;
    const int index = engine::Random::Range(0, static_cast<int>(paths.size()));
    engine::GameObject* bg = ResourceMgr::Instance().SyncInstantiatePrefab(paths[static_cast<size_t>(index)], nullptr);
    if (bg) bg->transform()->SetParent(plate->transform(), true);
    return bg;
}

} // namespace

// The product is formed unsigned because signed overflow is undefined. The division truncates: 250
// at 33 percent gives 8250 / 100 = 82.
float PlateSystem::PairTarget(int limitNum, int percent) {
    const auto product = static_cast<int32_t>(static_cast<uint32_t>(limitNum) * static_cast<uint32_t>(percent));
    return static_cast<float>(product / 100);
}

// A list of fewer than three ids is refused before anything is cleared, so the old track stays.
void PlateSystem::SetPlateData(const std::vector<int>& ids, bool clear) {
    if (ids.size() <= 2) {
        Log::Error("Wrong plate model list, this shold not happen");
        return;
    }
    if (clear) ClearData();
    for (int id : ids) {
        PlateModel plate = GetNewPlate(id);
        // A plate that could not be built is left out: the next one joins the last built one.
        if (plate.ins) inGamePlateModelList.push_back(std::move(plate));
    }
    LevelSystem* level = LevelSystem::Instance.get();
    if (!level) {
        Log::Error("no level object to value the gates");
        return;
    }
    // Without clear, doorList still holds the earlier gates, so the pair count and the new values
    // cover old and new plates together.
    const std::vector<int>* percentage = GetDoorPercentageArr(static_cast<int>(doorList.size() / 2));
    CalculateDoorValue(doorList, level->levelLimitNum, percentage, static_cast<float>(ScoreSystem::Instance().defaultScore),
                       level->doorNumNoise);
}

void PlateSystem::ClearData() {
    doorList.clear();
    for (PlateModel& plate : inGamePlateModelList) plate.ReleaseInst();
    inGamePlateModelList.clear();
}

PlateModel PlateSystem::GetNewPlate(int id) {
    const CSVPlateInfo::Item* row = CSVPlateInfo::Instance().GetItem(id);
    if (!row) {
        Log::Error("no plate info:" + std::to_string(id));
        return PlateModel(id, 0, {});
    }
    PlateModel plate(id, row->fLength, row->strLoadPath);
    engine::GameObject* ins = ResourceMgr::Instance().SyncInstantiatePrefab(plate.loadPath, nullptr);
    if (!ins) return plate; // the asset door has logged the missing template
    plate.ins = ins;
    plate.leftBg = LoadBackground(row->listLeftPath, ins);
    plate.rightBg = LoadBackground(row->listRightPath, ins);

    for (Door* door : CollectDoorInfo(ins->GetComponentsInChildren<Door>())) doorList.emplace_back(door);

    engine::Transform* t = ins->transform();
    if (!inGamePlateModelList.empty()) {
        const PlateModel& prev = inGamePlateModelList.back();
        // Positions are plate centres, so the distance is half of both lengths: plates of 40 and
        // 60 lie 50 apart and their ends meet.
        t->SetLocalPosition({0, 0, prev.ins->transform()->localPosition().z + (prev.length + plate.length) * 0.5f});
    } else {
        t->SetLocalPosition(initStartPos);
    }
    return plate;
}

std::vector<Door*> PlateSystem::CollectDoorInfo(const std::vector<Door*>& gates) {
    std::vector<Door*> special;
    for (Door* d : gates)
        if (d->spcialDoor) special.push_back(d);
    // The plain exchange pass: it sorts ascending and never swaps gates of equal z.
    auto z = [&](size_t i) { return special[i]->transform()->position().z; };
    // Round 0 brings the largest z to the front and round i then inserts gate i among those before
    // it: 3, 1, 2 becomes 1, 3, 2 and then 1, 2, 3. Starting j at i + 1 would sort descending.
    for (size_t i = 0; i < special.size(); ++i)
        for (size_t j = 0; j < special.size(); ++j)
            if (z(i) < z(j)) std::swap(special[i], special[j]);
    return special;
}

// The first list of matching size wins. The pointer leads into the level object, so it lasts no
// longer than that list.
const std::vector<int>* PlateSystem::GetDoorPercentageArr(int pairCount) {
    LevelSystem* level = LevelSystem::Instance.get();
    if (!level) return nullptr;
    for (const LevelSystem::DoorPercentageArr& record : level->doorPercentageArr)
        if (static_cast<int>(record.arr.size()) == pairCount) return &record.arr;
    return nullptr;
}

// Gates 0 and 1 form the first pair, 2 and 3 the next. The first gate leads halfway from the
// expected score D to the target T, the second the rest of the way: with D 100, T 200 and two plus
// gates both get 50 before the spread. The checks come before the first change, so a refused list
// leaves its gates as they were.
void PlateSystem::CalculateDoorValue(const std::vector<engine::Ref<Door>>& gates, int limitNum,
                                     const std::vector<int>* percentage, float defaultScore, int noise) {
    const size_t n = gates.size();
    if (n % 2 != 0) {
        Log::Info("符号数量不是偶数");
        return;
    }
    const size_t pairs = n / 2;
    if (pairs > 0 && (!percentage || percentage->size() < pairs)) {
        Log::Error("no door percentage for pair count:" + std::to_string(pairs));
        return;
    }
    for (const engine::Ref<Door>& gate : gates)
        if (!gate) {
            Log::Error("a special door is gone before its value");
            return;
        }

    std::vector<float> values(n, 0.0f);
    float D = defaultScore;
    const float s = static_cast<float>(noise);
    // noise is a percentage: 10 turns 50 into a draw between 45 and 55.
    auto spread = [s](float v) { return engine::Random::Range(v - v * s / 100, v + v * s / 100); };

    for (size_t k = 0; k < pairs; ++k) {
        Door& first = *gates[2 * k];
        Door& second = *gates[2 * k + 1];
        const float T = PairTarget(limitNum, (*percentage)[k]);
        const CountType t1 = first.countType, t2 = second.countType;

        float a = 0;
        // A rival's cap takes effect once T exceeds 3 * D: with D 100 and T 500 it gets 100
        // instead of 200, and a plus gate after it makes up for that with 300. A multiply gate
        // gets a factor: D 100 and T 300 give 2.
        if (t1 == CountType::PLUS) a = (D + T) * 0.5f - D;
        else if (t1 == CountType::ACTOR) a = std::min((D + T) * 0.5f - D, D);
        else if (t1 == CountType::MULTIPLY) a = (D + T) / D * 0.5f;
        else continue; // a subtract or divide first gate: the pair is left at 0
        values[2 * k] = a;

        float b = 0;
        if (Additive(t1) && t2 == CountType::PLUS) b = T - D - a;
        else if (Additive(t1) && t2 == CountType::MULTIPLY) b = T / (D + a);
        else if (t2 == CountType::PLUS) b = T - D * a;
        else if (t2 == CountType::MULTIPLY) b = T / a / D;
        else continue; // the first gate keeps its value unspread, the expectation stays

        a = spread(a);
        // The spread must not make a capped rival heavier than the expected score: it stays beatable.
        if (t1 == CountType::ACTOR) a = std::min(a, D);
        b = spread(b);
        values[2 * k] = a;
        values[2 * k + 1] = b;

        // The expectation follows the spread numbers, not T, so the next pair starts from what
        // these gates really give.
        const float e1 = Additive(t1) ? D + a : D * a;
        first.SetExceptValue(e1);
        const float e2 = t2 == CountType::PLUS ? e1 + b : e1 * b;
        D = static_cast<float>(ScoreSystem::ToScore(e2));
        second.SetExceptValue(D);
    }

    for (size_t i = 0; i < n; ++i) {
        Door& gate = *gates[i];
        const float v = values[i];
        gate.GetSpecailNum(v);
        if (gate.countType == CountType::PLUS) {
            if (v > maxDoorPlusNum) maxDoorPlusNum = v;
            else if (minDoorPlusNum > v || minDoorPlusNum == 0) minDoorPlusNum = v;
        } else if (gate.countType == CountType::MULTIPLY) {
            if (v > maxDoorMulNum) maxDoorMulNum = v;
            else if (minDoorMulNum > v || minDoorMulNum == 0) minDoorMulNum = v;
        }
        // Reached for gates of each kind, so the multiply minimum is at least 1 once one gate has
        // been valued.
        if (minDoorMulNum < 1) minDoorMulNum = 1;
    }
}

void PlateSystem::UpdatePlatePosition() {
    if (speed < 0.0001f) return;
    // max_speed caps the distance of one step: with steps of 0.02 s it takes effect above a speed
    // of 5000.
    const float step = std::min(engine::Time::fixedDeltaTime() * speed, max_speed);
    const bool recycle = inGamePlateModelList.size() > 4;
    for (auto it = inGamePlateModelList.rbegin(); it != inGamePlateModelList.rend(); ++it) {
        engine::GameObject* ins = it->ins.get();
        if (!ins) continue; // gone with its scene
        engine::Transform* t = ins->transform();
        glm::vec3 p = t->localPosition();
        p.z -= step;
        t->SetLocalPosition(p);
        // A passed plate is hidden but stays in the list, where ClearData finds it for release.
        if (recycle && p.z <= recycle_z && ins->activeSelf()) ins->SetActive(false);
    }
}

void PlateSystem::ContinuePlatePosition(const glm::vec3& v) {
    for (auto it = inGamePlateModelList.rbegin(); it != inGamePlateModelList.rend(); ++it)
        if (it->ins) it->ins->transform()->SetLocalPosition(it->ins->transform()->localPosition() - v);
}
