#pragma once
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
    std::vector<int> GetAreaId(bool isUnlock);

    const std::vector<int>& order() const { return buildingOrder; }

private:
    static std::string FileName(int id) { return std::string(buildingFileName) + "_" + std::to_string(id); }
    void Load(BuildingData& data);
    void Write(const BuildingData& data);

    std::vector<int> buildingOrder; // ids in the order the records were added
};
