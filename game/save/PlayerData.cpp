#include "game/save/PlayerData.h"

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "game/save/FileUtils.h"
#include "game/save/SaveWriter.h"

#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace {
constexpr int kMax = std::numeric_limits<int>::max();

// Levels start at 1 and the balance is never negative; a file saying otherwise was not written by the game.
std::string Check(const FileUtils::Json& json) {
    if (FileUtils::GetInt(json, "CurMoney", 0, kMax) && FileUtils::GetInt(json, "CurSkinID") &&
        FileUtils::GetInt(json, "nMaxLevelID", 1, kMax))
        return {};
    return "\"CurMoney\" must be an integer of at least 0, \"CurSkinID\" an integer and \"nMaxLevelID\" an "
           "integer of at least 1";
}
} // namespace

void PlayerData::Init() {
    Singleton<PlayerData>::Init();
    // A damaged file is moved aside (and replaced from its last good copy when there is one).
    if (auto json = FileUtils::GetJsonFileData(fileName, FileUtils::extension, Check)) {
        curMoney = *FileUtils::GetInt(*json, "CurMoney");
        curSkinID = *FileUtils::GetInt(*json, "CurSkinID");
        nMaxLevelID = *FileUtils::GetInt(*json, "nMaxLevelID");
        return;
    }
    SavePlayerFile();
}

PlayerData::Record PlayerData::Snapshot() const {
    Record r;
    SnapshotInto(r);
    return r;
}

void PlayerData::SnapshotInto(Record& r) const {
    r.curMoney = curMoney;
    r.curSkinID = curSkinID;
    r.nMaxLevelID = nMaxLevelID;
    r.paid.clear();
    r.paid.reserve(playerAbilityList.size());
    for (const auto& model : playerAbilityList) r.paid.emplace_back(model->type, model->curMoney());
}

void PlayerData::Write(const Record& r) {
    FileUtils::Json json = FileUtils::GetJsonFileData(fileName, FileUtils::extension).value_or(FileUtils::Json::object());
    json["CurMoney"] = r.curMoney;
    json["CurSkinID"] = r.curSkinID;
    json["nMaxLevelID"] = r.nMaxLevelID;
    FileUtils::WriteJsonFile(json, fileName, FileUtils::extension);
    AbilityModel::SaveFileInfo(r.paid);
}

void PlayerData::SavePlayerFile() { Write(Snapshot()); }

void PlayerData::SavePlayerFileSoon() {
    // One waiting save for both files: any read or write of either runs it first, so the order of
    // the writes is the order of the calls. A later call in a frame, for the same data folder, would
    // only replace the waiting save in its place: it refreshes the values that save writes instead
    // (a coin each time; the paths and the writer's search are paid once per batch).
    struct Waiting {
        bool queued = false;
        std::string data; // the folder the save was queued for: its two paths follow from it
        Record record;
    };
    static auto& last = *new std::shared_ptr<Waiting>; // the latest save handed to the writer (kept for the exit)
    if (last && last->queued && engine::Runtime::Get().inFrame() && engine::Application::IsPersistentDataPath(last->data)) {
        SnapshotInto(last->record);
        return;
    }
    last = std::make_shared<Waiting>();
    last->data = engine::Application::persistentDataPath().native();
    SnapshotInto(last->record);
    last->queued = true;
    SaveWriter::WriteSoon(fileName,
                          {FileUtils::FilePath(fileName, FileUtils::extension),
                           FileUtils::FilePath(AbilityModel::fileName, FileUtils::extension)},
                          [w = last] {
                              w->queued = false;
                              const Record r = std::move(w->record);
                              Write(r);
                          });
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
