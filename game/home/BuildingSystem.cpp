#include "game/home/BuildingSystem.h"

#include "engine/core/Log.h"
#include "game/save/FileUtils.h"
#include "game/save/PlayerData.h"

namespace {

struct BuildingFile {
    int curGainMoney = 0;
    int64_t timestamp = 0;
    int adCount = 0;
    bool isUnlock = false;
    int moneyForUnlock = 0;
};

std::optional<BuildingFile> Parse(const FileUtils::Json& json) {
    auto gain = FileUtils::GetInt(json, "CurGainMoney");
    auto stamp = json.find("Timestamp");
    auto ad = FileUtils::GetInt(json, "ADCount");
    auto unlock = FileUtils::GetBool(json, "IsUnlock");
    auto paid = FileUtils::GetInt(json, "MoneyForUnlock");
    if (!gain || stamp == json.end() || !stamp->is_number_integer() || !ad || !unlock || !paid) return std::nullopt;
    return BuildingFile{*gain, stamp->get<int64_t>(), *ad, *unlock, *paid};
}

FileUtils::Json ToJson(const BuildingFile& f) {
    FileUtils::Json json;
    json["CurGainMoney"] = f.curGainMoney;
    json["Timestamp"] = f.timestamp;
    json["ADCount"] = f.adCount;
    json["IsUnlock"] = f.isUnlock;
    json["MoneyForUnlock"] = f.moneyForUnlock;
    return json;
}

} // namespace

void BuildingSystem::Init() {
    for (const auto& item : CSVBuildingUnlock::Instance().Items()) GetBuildingData(item.nID);
    auto& player = PlayerData::Instance();
    for (int id : buildingOrder) {
        const BuildingData& data = *buildingDic.at(id);
        if (data.isUnlock() && data.item->nlevelLimitNum != -1 && data.Id > player.nMaxBuildID)
            player.nMaxBuildID = data.Id;
    }
}

BuildingData* BuildingSystem::GetBuildingData(int id) {
    if (auto it = buildingDic.find(id); it != buildingDic.end()) return it->second.get();
    const auto* row = CSVBuildingUnlock::Instance().GetItem(id);
    if (!row) {
        // Checked before the file, so an unknown id leaves no file behind.
        engine::Log::Error("no building unlock id:" + std::to_string(id));
        return nullptr;
    }
    // Registered before loading: a record saved as unlocked lets waiting buildings check again while it
    // loads, and a building that names it then finds it instead of creating it a second time.
    auto& data = *buildingDic.emplace(id, std::make_unique<BuildingData>(id, row)).first->second;
    buildingOrder.push_back(id);
    Load(data);
    CheckBD(data);
    return &data;
}

void BuildingSystem::Load(BuildingData& data) {
    const std::string name = FileName(data.Id);
    std::optional<BuildingFile> file;
    if (auto json = FileUtils::GetJsonFileData(name, FileUtils::extension)) {
        file = Parse(*json);
        if (!file)
            FileUtils::SetDamagedFileAside(name, FileUtils::extension,
                                           "\"CurGainMoney\", \"Timestamp\", \"ADCount\", \"IsUnlock\" and "
                                           "\"MoneyForUnlock\" must be integers and a boolean");
    }
    if (!file) {
        file = BuildingFile{0, GainMoneyModel::Now(), 0, false, 0};
        FileUtils::WriteJsonFile(ToJson(*file), name, FileUtils::extension);
    }
    data.nWatchADCount = file->adCount;
    if (file->isUnlock) data.SetUnlock(0);
    data.gainModel = std::make_unique<GainMoneyModel>(data.item->nStoreMoneyLimit, file->curGainMoney,
                                                      data.item->nUpSpeed, file->timestamp, data.isUnlock());
    data.gainModel->CalCurMoney(); // income earned while the game was closed
    data.curMoneyForUnlock = file->moneyForUnlock;
}

bool BuildingSystem::CheckBuildingUnlock(int id) {
    BuildingData* data = GetBuildingData(id);
    return data && CheckBD(*data);
}

bool BuildingSystem::CheckBD(BuildingData& data) {
    if (data.isUnlock()) return true;
    const auto& item = *data.item;
    data.isRelativeCheck = CheckRelativeIDList(item.listID);
    if (!data.isRelativeCheck) return false;
    // nMaxLevelID is the level played next, so level nUnlockLevelID has been won once it is exceeded.
    data.isLevelCheck = CheckNumberMeetRequire(PlayerData::Instance().nMaxLevelID - 1, item.nUnlockLevelID);
    if (!data.isLevelCheck) return false;
    data.isMoneyEnough = CheckNumberMeetRequire(data.curMoneyForUnlock, item.nTargetMoney);
    if (!data.isMoneyEnough) return false;
    data.isADEnough = CheckNumberMeetRequire(data.nWatchADCount, item.nADCount);
    if (!data.isADEnough) return false;
    // A cascade started by this unlock may already have unlocked it; then its events were raised.
    if (data.isUnlock()) return true;
    data.SetUnlock(0);
    data.onBuildingUnlock.Invoke();
    onBuildingUnlock.Invoke(data.Id);
    PlayerData::Instance().SavePlayerFile();
    SaveOneBuildingJsonData(data.Id);
    return true;
}

void BuildingSystem::CheckAllBd() {
    // By index: checks may add records (a prerequisite named for the first time), which are then visited too.
    for (size_t i = 0; i < buildingOrder.size(); ++i) CheckBD(*buildingDic.at(buildingOrder[i]));
}

bool BuildingSystem::CheckRelativeIDList(const std::vector<int>& ids) {
    for (int id : ids) {
        const BuildingData* data = GetBuildingData(id);
        if (!data || !data->isUnlock()) return false;
    }
    return true;
}

void BuildingSystem::Write(const BuildingData& data) {
    // A record still loading (no store yet) has the file it was just read from.
    const GainMoneyModel* store = data.gainModel.get();
    if (!store) return;
    const BuildingFile file{store->CurMoney(), store->lastTimestamp(), data.nWatchADCount, data.isUnlock(),
                            data.curMoneyForUnlock};
    FileUtils::WriteJsonFile(ToJson(file), FileName(data.Id), FileUtils::extension);
}

void BuildingSystem::SaveOneBuildingJsonData(int id) {
    if (auto it = buildingDic.find(id); it != buildingDic.end()) Write(*it->second);
}

void BuildingSystem::SaveAllBuildingJsonData() {
    for (int id : buildingOrder) Write(*buildingDic.at(id));
}

std::vector<BuildingData*> BuildingSystem::GetArea(bool isUnlock) {
    std::vector<BuildingData*> areas;
    for (const auto& item : CSVBuildingUnlock::Instance().Items()) {
        BuildingData* data = GetBuildingData(item.nID);
        if (!data) continue;
        const bool counts = (item.nID == 1 || item.nAreaID != 0) && item.nlevelLimitNum != -1;
        if (counts && (!isUnlock || data->isUnlock())) areas.push_back(data);
    }
    return areas;
}

std::vector<int> BuildingSystem::GetAreaId(bool isUnlock) {
    std::vector<int> ids;
    for (const BuildingData* data : GetArea(isUnlock)) ids.push_back(data->item->nAreaID);
    return ids;
}
