#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/Singleton.h"
#include "game/save/AbilityModel.h"
#include "game/save/EPLAYERABILITY.h"

// The player's saved progress ("PlayerInfo"), and the abilities turned into the home's speeds.
class PlayerData : public Singleton<PlayerData> {
public:
    static constexpr const char* fileName = "PlayerInfo";

    int nMaxLevelID = 1;
    int curMoney = 0;
    int curSkinID = 1;
    int nMaxBuildID = 0; // not saved: set by the buildings at start-up
    float defaultHomeSpeed = 0;
    float defaultPickUpMoneySpeed = 0;
    float defaultPutDownMoneySpeed = 0;
    int denomination = 100;
    std::vector<std::unique_ptr<AbilityModel>> playerAbilityList; // one per kind, in order of first request
    engine::Event<int> onAbilityLevelChange;

    void Init() override;
    // Writes "PlayerInfo" (keys the game does not set survive), then every ability's entry of "Ability".
    void SavePlayerFile();
    // The same for a value that changes call after call (coins moving): the values as they are now are
    // written once the save writer next takes files, or before anything reads or writes either file,
    // so a run of calls costs one encoding. The files end as after SavePlayerFile each time.
    void SavePlayerFileSoon();
    // The model of that kind, created and added on first request.
    AbilityModel& GetPlayerAbility(int kind);
    AbilityModel& GetPlayerAbility(EPLAYERABILITY kind) { return GetPlayerAbility(static_cast<int>(kind)); }

    float PlayerHomeSpeed();
    float PlayerPickUpMoneySpeedOneMinute();
    float PlayerPutDownMoneySpeedOneMinute();
    void SetDefaultValue(float homeSpeed, float pickUpMoneySpeed, float putDownMoneySpeed);
    void AbilityLevelChange(int id) { onAbilityLevelChange.Invoke(id); }

private:
    // What SavePlayerFile writes, taken at one moment.
    struct Record {
        int curMoney = 0, curSkinID = 1, nMaxLevelID = 1;
        std::vector<std::pair<int, int>> paid; // (ability kind, paid total), in the list's order
    };
    Record Snapshot() const;
    void SnapshotInto(Record& r) const;
    static void Write(const Record& record);
    float AbilityFactor(EPLAYERABILITY kind);
};
