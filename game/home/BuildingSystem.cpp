#include "game/home/BuildingSystem.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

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

constexpr int kMaxInt = std::numeric_limits<int>::max();
// Seconds since 1970; a stamp outside 1970 to 9999 is not one the game wrote.
constexpr int64_t kMaxTimestamp = 253402300799;

// Counters and paid totals are never negative.
std::string Check(const FileUtils::Json& json) {
    if (FileUtils::GetInt(json, "CurGainMoney", 0, kMaxInt) && FileUtils::GetInt64(json, "Timestamp", 0, kMaxTimestamp) &&
        FileUtils::GetInt(json, "ADCount", 0, kMaxInt) && FileUtils::GetBool(json, "IsUnlock") &&
        FileUtils::GetInt(json, "MoneyForUnlock", 0, kMaxInt))
        return {};
    return "\"CurGainMoney\", \"ADCount\" and \"MoneyForUnlock\" must be integers of at least 0, \"Timestamp\" "
           "seconds from 1970 to 9999 and \"IsUnlock\" a boolean";
}

BuildingFile Parse(const FileUtils::Json& json) {
    return BuildingFile{*FileUtils::GetInt(json, "CurGainMoney"), *FileUtils::GetInt64(json, "Timestamp", 0, kMaxTimestamp),
                        *FileUtils::GetInt(json, "ADCount"), *FileUtils::GetBool(json, "IsUnlock"),
                        *FileUtils::GetInt(json, "MoneyForUnlock")};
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
    ReportPrerequisiteCycles();
    for (const auto& item : CSVBuildingUnlock::Instance().Items()) GetBuildingData(item.nID);
    auto& player = PlayerData::Instance();
    for (int id : buildingOrder) {
        const BuildingData& data = *buildingDic.at(id);
        if (data.isUnlock() && data.item->nlevelLimitNum != -1 && data.Id > player.nMaxBuildID)
            player.nMaxBuildID = data.Id;
    }
}

void BuildingSystem::ReportPrerequisiteCycles() {
    // Depth-first over the rows with an explicit stack: a chain of any length, each cycle named once.
    const auto& rows = CSVBuildingUnlock::Instance();
    enum class Mark : uint8_t { New, Open, Done };
    std::unordered_map<int, Mark> marks;
    struct Step {
        int id;
        size_t next;
    };
    for (const auto& start : rows.Items()) {
        if (marks[start.nID] != Mark::New) continue;
        std::vector<Step> path{{start.nID, 0}};
        marks[start.nID] = Mark::Open;
        while (!path.empty()) {
            Step& step = path.back();
            const auto* row = rows.GetItem(step.id);
            if (!row || step.next >= row->listID.size()) {
                marks[step.id] = Mark::Done;
                path.pop_back();
                continue;
            }
            const int need = row->listID[step.next++];
            if (!rows.GetItem(need)) continue; // logged when it is first requested
            Mark& mark = marks[need];
            if (mark == Mark::New) {
                mark = Mark::Open;
                path.push_back({need, 0});
            } else if (mark == Mark::Open) {
                std::string ids;
                auto from = std::find_if(path.begin(), path.end(), [&](const Step& s) { return s.id == need; });
                for (auto it = from; it != path.end(); ++it) ids += std::to_string(it->id) + " -> ";
                engine::Log::Error("building prerequisites form a cycle: " + ids + std::to_string(need) +
                                   "; these buildings can only be unlocked by a save");
            }
        }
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
    orderIndex.emplace(id, buildingOrder.size());
    buildingOrder.push_back(id);
    Load(data);
    // Named first by a check in progress: checked by that walk once the check is done, not inside it.
    if (running)
        unchecked.push_back(id);
    else
        CheckBD(data);
    return &data;
}

void BuildingSystem::Load(BuildingData& data) {
    const std::string name = FileName(data.Id);
    std::optional<BuildingFile> file;
    if (auto json = FileUtils::GetJsonFileData(name, FileUtils::extension, Check)) file = Parse(*json);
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
    // A check made from an unlock's event runs its own cascade on top of the one in progress.
    const size_t base = walks.size();
    const bool outer = !running;
    running = true;
    TryUnlock(data);
    Run(base, outer);
    if (outer) running = false;
    return data.isUnlock();
}

bool BuildingSystem::Conditions(BuildingData& data) {
    const auto& item = *data.item;
    data.isRelativeCheck = CheckRelativeIDList(item.listID);
    if (!data.isRelativeCheck) return false;
    // nMaxLevelID is the level played next, so level nUnlockLevelID has been won once it is exceeded.
    data.isLevelCheck = CheckNumberMeetRequire(PlayerData::Instance().nMaxLevelID - 1, item.nUnlockLevelID);
    if (!data.isLevelCheck) return false;
    data.isMoneyEnough = CheckNumberMeetRequire(data.curMoneyForUnlock, item.nTargetMoney);
    if (!data.isMoneyEnough) return false;
    data.isADEnough = CheckNumberMeetRequire(data.nWatchADCount, item.nADCount);
    return data.isADEnough;
}

void BuildingSystem::TryUnlock(BuildingData& data) {
    if (data.isUnlock() || !Conditions(data)) return;
    // Creating a prerequisite may already have unlocked it; then its events were raised.
    if (data.isUnlock()) return;
    PushWalk(&data, true);
    unlocking = &data;
    data.SetUnlock(0);
    unlocking = nullptr;
}

void BuildingSystem::PushWalk(BuildingData* data, bool raise) {
    Walk walk{data, raise, {}, 0};
    if (data) {
        // Only the buildings that name this one can change by its unlock; in the order they were added.
        if (dependents.empty())
            for (const auto& row : CSVBuildingUnlock::Instance().Items())
                for (int need : row.listID) dependents[need].push_back(row.nID);
        if (auto it = dependents.find(data->Id); it != dependents.end())
            for (int id : it->second)
                if (orderIndex.count(id)) walk.ids.push_back(id);
        std::sort(walk.ids.begin(), walk.ids.end(), [this](int a, int b) { return orderIndex.at(a) < orderIndex.at(b); });
        walk.ids.erase(std::unique(walk.ids.begin(), walk.ids.end()), walk.ids.end());
    }
    walks.push_back(std::move(walk));
}

void BuildingSystem::Run(size_t base, bool drainUnchecked) {
    // The cascade as a loop over an explicit stack: the buildings a walk unlocks finish (events, files)
    // before the building whose unlock started the walk, however long the chain.
    for (;;) {
        if (walks.size() == base) {
            if (!drainUnchecked || unchecked.empty()) return;
            const int id = unchecked.front();
            unchecked.pop_front();
            TryUnlock(*buildingDic.at(id));
            continue;
        }
        Walk& walk = walks.back();
        BuildingData* next = nullptr;
        if (!walk.data) {
            if (walk.next < buildingOrder.size()) next = buildingDic.at(buildingOrder[walk.next++]).get();
        } else if (walk.next < walk.ids.size()) {
            next = buildingDic.at(walk.ids[walk.next++]).get();
        }
        if (next) {
            TryUnlock(*next);
            continue;
        }
        const Walk done = std::move(walks.back());
        walks.pop_back();
        if (done.raise) Finish(*done.data);
    }
}

void BuildingSystem::Finish(BuildingData& data) {
    data.onBuildingUnlock.Invoke();
    onBuildingUnlock.Invoke(data.Id);
    PlayerData::Instance().SavePlayerFile();
    SaveOneBuildingJsonData(data.Id);
}

void BuildingSystem::OnUnlocked(BuildingData& data) {
    if (&data == unlocking) return; // its walk is already on the stack
    PushWalk(&data, false);
    if (running) return;
    running = true;
    Run(0, true);
    running = false;
}

void BuildingSystem::CheckAllBd() {
    // By index: checks may add records (a prerequisite named for the first time), which are then visited too.
    PushWalk(nullptr, false);
    if (running) return;
    running = true;
    Run(0, true);
    running = false;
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

template <class F>
void BuildingSystem::ForEachArea(bool isUnlock, F&& f) {
    for (const auto& item : CSVBuildingUnlock::Instance().Items()) {
        BuildingData* data = GetBuildingData(item.nID);
        if (!data) continue;
        const bool counts = (item.nID == 1 || item.nAreaID != 0) && item.nlevelLimitNum != -1;
        if (counts && (!isUnlock || data->isUnlock())) f(data);
    }
}

std::vector<BuildingData*> BuildingSystem::GetArea(bool isUnlock) {
    std::vector<BuildingData*> areas;
    ForEachArea(isUnlock, [&](BuildingData* data) { areas.push_back(data); });
    return areas;
}

BuildingData* BuildingSystem::LastArea(bool isUnlock) {
    // Once every row has its record the walk creates nothing, so the last record that counts is the
    // first from the end, found through the records kept in row order (records are never removed).
    const auto& rows = CSVBuildingUnlock::Instance().Items();
    if (rowRecords.size() != rows.size() || rowRecordsFirst != (rows.empty() ? nullptr : &*rows.begin())) {
        rowRecords.clear();
        rowRecordsFirst = nullptr;
        for (const auto& item : rows) {
            auto it = buildingDic.find(item.nID);
            if (it == buildingDic.end()) break;
            const bool counts = (item.nID == 1 || item.nAreaID != 0) && item.nlevelLimitNum != -1;
            rowRecords.push_back({it->second.get(), counts});
        }
        if (rowRecords.size() != rows.size()) {
            rowRecords.clear();
            BuildingData* last = nullptr;
            ForEachArea(isUnlock, [&](BuildingData* data) { last = data; });
            return last;
        }
        rowRecordsFirst = rows.empty() ? nullptr : &*rows.begin();
    }
    for (auto it = rowRecords.rbegin(); it != rowRecords.rend(); ++it)
        if (it->counts && (!isUnlock || it->data->isUnlock())) return it->data;
    return nullptr;
}

std::vector<int> BuildingSystem::GetAreaId(bool isUnlock) {
    std::vector<int> ids;
    for (const BuildingData* data : GetArea(isUnlock)) ids.push_back(data->item->nAreaID);
    return ids;
}
