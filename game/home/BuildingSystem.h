#pragma once
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/Singleton.h"
#include "game/home/BuildingData.h"

// The registry of the home's buildings; one save file "BuildingData_<id>" per building.
class BuildingSystem : public Singleton<BuildingSystem> {
public:
    static constexpr const char* buildingFileName = "BuildingData";

    std::unordered_map<int, std::unique_ptr<BuildingData>> buildingDic;
    engine::Event<int> onBuildingUnlock; // once per building, with its id

    // Creates every building in table order and sets the player's highest building.
    void Init() override;
    // The record, created and checked on first request; null (logged) for an id without a table row.
    BuildingData* GetBuildingData(int id);
    bool CheckBuildingUnlock(int id);
    // Checks the conditions and unlocks when all hold; whether the building is unlocked.
    bool CheckBD(BuildingData& data);
    // CheckBD for every record in the order they were added, including records added during the walk.
    void CheckAllBd();
    bool CheckRelativeIDList(const std::vector<int>& ids);
    static bool CheckNumberMeetRequire(int now, int target) { return target == 0 || now >= target; }
    void SaveOneBuildingJsonData(int id);
    void SaveAllBuildingJsonData();
    std::vector<BuildingData*> GetArea(bool isUnlock);
    // The last of GetArea(isUnlock), or null; without building the list (every frame at the home).
    BuildingData* LastArea(bool isUnlock);
    std::vector<int> GetAreaId(bool isUnlock);

    const std::vector<int>& order() const { return buildingOrder; }
    // Called by a record that has just been marked unlocked: the buildings waiting for it check again.
    void OnUnlocked(BuildingData& data);

private:
    template <class F>
    void ForEachArea(bool isUnlock, F&& f);
    // One pending walk of the unlock cascade: the buildings that name `data` (all records when null).
    struct Walk {
        BuildingData* data;
        bool raise; // the events and files of `data` follow the walk
        std::vector<int> ids;
        size_t next;
    };
    void ReportPrerequisiteCycles();
    bool Conditions(BuildingData& data);
    void TryUnlock(BuildingData& data);
    void PushWalk(BuildingData* data, bool raise);
    void Run(size_t base, bool drainUnchecked);
    void Finish(BuildingData& data);

    static std::string FileName(int id) { return std::string(buildingFileName) + "_" + std::to_string(id); }
    void Load(BuildingData& data);
    void Write(const BuildingData& data);

    std::vector<int> buildingOrder; // ids in the order the records were added
    std::unordered_map<int, size_t> orderIndex;
    std::unordered_map<int, std::vector<int>> dependents; // from the table: who names each id
    std::vector<Walk> walks;
    std::deque<int> unchecked; // records created during a cascade, checked once it is done
    // LastArea's view of the table: each row's record and whether it counts as an area, in row order,
    // for the table whose first row is at rowRecordsFirst.
    struct RowRecord {
        BuildingData* data;
        bool counts;
    };
    std::vector<RowRecord> rowRecords;
    const void* rowRecordsFirst = nullptr;
    BuildingData* unlocking = nullptr;
    bool running = false;
};
