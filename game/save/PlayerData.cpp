#include "game/save/PlayerData.h"

#include "game/save/FileUtils.h"

void PlayerData::Init() {
    Singleton<PlayerData>::Init();
    auto json = FileUtils::GetJsonFileData(fileName, FileUtils::extension);
    if (json) {
        const auto money = FileUtils::GetInt(*json, "CurMoney");
        const auto skin = FileUtils::GetInt(*json, "CurSkinID");
        const auto level = FileUtils::GetInt(*json, "nMaxLevelID");
        if (money && skin && level) {
            curMoney = *money;
            curSkinID = *skin;
            nMaxLevelID = *level;
            return;
        }
        // A missing key or a value of another type: keep the file, start as on a first run.
        FileUtils::SetDamagedFileAside(fileName, FileUtils::extension,
                                       "\"CurMoney\", \"CurSkinID\" and \"nMaxLevelID\" must be integers");
    }
    SavePlayerFile();
}

void PlayerData::SavePlayerFile() {
    FileUtils::Json json = FileUtils::GetJsonFileData(fileName, FileUtils::extension).value_or(FileUtils::Json::object());
    json["CurMoney"] = curMoney;
    json["CurSkinID"] = curSkinID;
    json["nMaxLevelID"] = nMaxLevelID;
    FileUtils::WriteJsonFile(json, fileName, FileUtils::extension);
    AbilityModel::SaveFileInfo(playerAbilityList);
}

AbilityModel& PlayerData::GetPlayerAbility(int kind) {
    for (auto& model : playerAbilityList)
        if (model->type == kind) return *model;
    playerAbilityList.push_back(std::make_unique<AbilityModel>(kind));
    return *playerAbilityList.back();
}

float PlayerData::AbilityFactor(EPLAYERABILITY kind) {
    // A kind with no reached row leaves the base speed as it is.
    const auto* item = GetPlayerAbility(kind).curItem();
    return item ? static_cast<float>(item->nValue) / 100.0f : 1.0f;
}

float PlayerData::PlayerHomeSpeed() { return defaultHomeSpeed * AbilityFactor(EPLAYERABILITY::HOMESPEED); }

float PlayerData::PlayerPickUpMoneySpeedOneMinute() {
    return defaultPickUpMoneySpeed * AbilityFactor(EPLAYERABILITY::COINSPEED);
}

float PlayerData::PlayerPutDownMoneySpeedOneMinute() {
    return defaultPutDownMoneySpeed * AbilityFactor(EPLAYERABILITY::COINSPEED);
}

void PlayerData::SetDefaultValue(float homeSpeed, float pickUpMoneySpeed, float putDownMoneySpeed) {
    defaultHomeSpeed = homeSpeed;
    defaultPickUpMoneySpeed = pickUpMoneySpeed;
    defaultPutDownMoneySpeed = putDownMoneySpeed;
}
