#include "ContentChecker.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/app/Platform.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Singleton.h"
#include "engine/app/EngineRegistration.h"
#include "game/boot/RegisterGameComponents.h"
#include "game/runner/track/Door.h"
#include "game/runner/track/PlateSystem.h"
#include "game/bots/RunnerBot.h"
#include "game/tables/CSVAbilityLevel.h"
#include "game/tables/CSVBuildingUnlock.h"
#include "game/tables/CSVGuideConfig.h"
#include "game/tables/CSVGuideData.h"
#include "game/tables/CSVLanguageCommon.h"
#include "game/tables/CSVLevelConfig.h"
#include "game/tables/CSVNextLevelDoorConfig.h"
#include "game/tables/CSVPlateInfo.h"
#include "game/tables/CSVSkinConfig.h"
#include "game/tables/CSVUIWindow.h"
#include "game/tables/DeviceLanguage.h"

namespace fs = std::filesystem;

namespace {
const char* const kTables = "tables/";

// Keys the game's own code asks for, whatever the content holds.
const char* const kCodeKeys[] = {"GameInitialize", "GameDownload", "GameInitFinish", "GoBattle", "GoHome", "setting",
                                 "UI_Home_BuildData_0", "Currency", "Using", "ToUse", "Housekeeper_Name",
                                 "AreaNotUnlock", "MeetLevel"};

std::optional<std::vector<uint8_t>> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) out.push_back(part);
    if (!s.empty() && s.back() == sep) out.emplace_back();
    return out;
}

bool IsNumber(std::string s) {
    s.erase(0, s.find_first_not_of(" \t"));
    s.erase(s.find_last_not_of(" \t") + 1);
    if (s.empty()) return false;
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size();
}

std::string Row(int id) { return "row " + std::to_string(id); }

// A table whose text comes from the content folder's source file, through the game's own loader.
template <class Table>
void LoadTable(const fs::path& dir, std::vector<ContentChecker::Problem>& problems) {
    const std::string name = std::string(Table::TableName) + ".csv";
    engine::LogCapture capture;
    Table::Release();
    auto bytes = ReadBytes(dir / name);
    if (!bytes) {
        problems.push_back({kTables + name, "file", "missing"});
        Table::SetAsset(std::vector<uint8_t>{});
    } else {
        Table::SetAsset(std::move(bytes));
    }
    Table::Instance();
    for (const auto& line : capture.Lines())
        if (line.level != engine::LogLevel::Info) problems.push_back({kTables + name, "load", line.text});
}

template <class... Tables>
void LoadTables(const fs::path& dir, std::vector<ContentChecker::Problem>& problems) {
    (LoadTable<Tables>(dir, problems), ...);
}

// The game's whole state for one check: fresh globals, a runtime on a still clock, our roots.
class CheckState {
public:
    explicit CheckState(const fs::path& contentDir) {
        engine::Singletons::ResetAllForTests();
        engine::AssetDatabase::ResetForTests();
        savedRoots_ = engine::Application::contentRoots();
        if (!contentDir.empty()) {
            auto roots = savedRoots_;
            roots.insert(roots.begin(), contentDir);
            engine::Application::SetContentRoots(roots);
        }
        engine::Runtime::Reset(&platform_.clock());
        engine::RegisterEngineAssetLoaders();
        engine::RegisterEngineComponents();
        RegisterGameComponents();
    }
    ~CheckState() {
        engine::Runtime::Reset(nullptr);
        engine::Singletons::ResetAllForTests();
        engine::AssetDatabase::ResetForTests();
        DeviceLanguage::Force(std::nullopt);
        engine::Application::SetContentRoots(savedRoots_);
    }
    CheckState(const CheckState&) = delete;
    CheckState& operator=(const CheckState&) = delete;

private:
    engine::HeadlessPlatform platform_;
    std::vector<fs::path> savedRoots_;
};

// A plate template instantiated for counting and valuing its special gates.
struct PlateGates {
    engine::GameObject* ins = nullptr;
    std::vector<Door*> special; // in the order the plate system takes them
};
} // namespace

ContentChecker::ContentChecker(fs::path contentDir) : contentDir_(std::move(contentDir)) {}

bool ContentChecker::IsNoOpLabel(const std::string& label, bool rival) {
    constexpr int score = 1000;
    double out = 0;
    return RunnerBot::Predict(label, score, rival, out) && std::abs(out - score) < 0.5;
}

void ContentChecker::Add(std::string file, std::string where, std::string what) {
    problems_.push_back({std::move(file), std::move(where), std::move(what)});
}

void ContentChecker::UseKey(const std::string& key, const std::string& usedBy) { keys_.emplace(key, usedBy); }

bool ContentChecker::Exists(const std::string& address) const { return engine::AssetDatabase::Exists(address); }

void ContentChecker::CheckAddress(const std::string& address, const std::string& file, const std::string& where) {
    if (address.empty()) Add(file, where, "empty asset address");
    else if (!Exists(address)) Add(file, where, "missing asset " + address);
}

std::vector<ContentChecker::Problem> ContentChecker::Run() {
    problems_.clear();
    keys_.clear();
    runnerLevels_.clear();
    CheckState state(contentDir_);
    // The tables: the content folder's own sources, else the first content root holding them.
    tablesDir_.clear();
    for (const auto& root : engine::Application::contentRoots())
        if (fs::is_directory(root / "tables")) {
            tablesDir_ = root / "tables";
            break;
        }
    if (tablesDir_.empty()) {
        Add("tables", "folder", "no tables folder in the content");
        return problems_;
    }
    LoadTables();
    CheckTables();
    CheckGuides();
    CheckDoorPlaces();
    WalkJsonAssets();
    CheckGatePairs();
    CheckTexts();
    return problems_;
}

void ContentChecker::LoadTables() {
    ::LoadTables<CSVAbilityLevel, CSVBuildingUnlock, CSVGuideConfig, CSVGuideData, CSVLevelConfig,
                 CSVNextLevelDoorConfig, CSVPlateInfo, CSVSkinConfig, CSVUIWindow>(tablesDir_, problems_);
}

void ContentChecker::CheckTables() {
    const std::string plates = kTables + std::string("CSVPlateInfo.csv");
    for (const auto& row : CSVPlateInfo::Instance().Items()) {
        CheckAddress(row.strLoadPath, plates, Row(row.nID) + ": strLoadPath");
        if (row.listLeftPath.empty()) Add(plates, Row(row.nID), "no left background");
        if (row.listRightPath.empty()) Add(plates, Row(row.nID), "no right background");
        for (const auto& p : row.listLeftPath) CheckAddress(p, plates, Row(row.nID) + ": listLeftPath");
        for (const auto& p : row.listRightPath) CheckAddress(p, plates, Row(row.nID) + ": listRightPath");
    }
    const std::string levels = kTables + std::string("CSVLevelConfig.csv");
    for (const auto& row : CSVLevelConfig::Instance().Items()) {
        if (row.listPlate.size() < 3) Add(levels, Row(row.nID), "fewer than 3 plates");
        for (int id : row.listPlate)
            if (!CSVPlateInfo::Instance().GetItem(id)) Add(levels, Row(row.nID), "no plate row " + std::to_string(id));
    }
    const std::string skins = kTables + std::string("CSVSkinConfig.csv");
    for (const auto& row : CSVSkinConfig::Instance().Items()) CheckAddress(row.strLoadPath, skins, Row(row.nID));
    const std::string windows = kTables + std::string("CSVUIWindow.csv");
    for (const auto& row : CSVUIWindow::Instance().Items()) CheckAddress(row.strLoadPath, windows, Row(row.nID));

    const std::string buildings = kTables + std::string("CSVBuildingUnlock.csv");
    const auto& bt = CSVBuildingUnlock::Instance();
    for (const auto& row : bt.Items()) {
        for (int id : row.listID)
            if (!bt.GetItem(id)) Add(buildings, Row(row.nID), "listID names no building " + std::to_string(id));
        for (int id : row.nAreaBuildId)
            if (!bt.GetItem(id)) Add(buildings, Row(row.nID), "nAreaBuildId names no building " + std::to_string(id));
        UseKey("UI_Home_BuildData_" + std::to_string(row.nAreaID + 1), buildings + " " + Row(row.nID));
    }
    std::set<int> kinds;
    for (const auto& row : CSVAbilityLevel::Instance().Items()) kinds.insert(row.nType);
    for (int kind : kinds) UseKey("Ability_" + std::to_string(kind), kTables + std::string("CSVAbilityLevel.csv"));
    for (const char* key : kCodeKeys) UseKey(key, "the game's code");
}

void ContentChecker::CheckGuides() {
    const std::string config = kTables + std::string("CSVGuideConfig.csv");
    const std::string data = kTables + std::string("CSVGuideData.csv");
    for (const auto& row : CSVGuideConfig::Instance().Items()) {
        if (row.nID < 0 || row.nID > 30) Add(config, Row(row.nID), "guide id outside 0..30 (its shown bit does not fit)");
        for (int step : row.nBehavior)
            if (!CSVGuideData::Instance().GetItem(step)) Add(config, Row(row.nID), "no step row " + std::to_string(step));
    }
    for (const auto& row : CSVGuideData::Instance().Items()) {
        const std::string where = Row(row.nID);
        if (row.nBehaviorType == 0) {
            for (const std::string& entry : Split(row.BehaviorValue, '+')) {
                const auto parts = Split(entry, '|');
                if (parts.size() != 2 || parts[0].empty() || parts[1].empty()) {
                    Add(data, where, "picture entry is not 'picture|text key': " + entry);
                    continue;
                }
                std::string picture = parts[0];
                std::replace(picture.begin(), picture.end(), '\\', '/');
                CheckAddress(picture, data, where + ": picture");
                UseKey(parts[1], data + " " + where);
            }
        } else if (row.nBehaviorType == 1) {
            const auto parts = Split(row.BehaviorValue, '|');
            if (parts.size() < 3 || !IsNumber(parts[0]) || !IsNumber(parts[1]) || !IsNumber(parts[2]))
                Add(data, where, "camera target is not x|y|z: " + row.BehaviorValue);
        } else {
            Add(data, where, "unknown step type " + std::to_string(row.nBehaviorType));
        }
    }
}

void ContentChecker::CheckDoorPlaces() {
    const std::string doors = kTables + std::string("CSVNextLevelDoorConfig.csv");
    for (const auto& row : CSVNextLevelDoorConfig::Instance().Items()) {
        const auto parts = Split(row.nextPosition, '|');
        if (parts.size() != 3 || !std::all_of(parts.begin(), parts.end(), IsNumber))
            Add(doors, Row(row.nID), "nextPosition is not x|y|z: " + row.nextPosition);
        if (!CSVBuildingUnlock::Instance().GetItem(row.nAreaID))
            Add(doors, Row(row.nID), "nAreaID names no building " + std::to_string(row.nAreaID));
    }
}

void ContentChecker::WalkJsonAssets() {
    // Every JSON asset under every root, the first root's copy of a path winning, as the game reads them.
    std::map<std::string, fs::path> files;
    for (const auto& root : engine::Application::contentRoots()) {
        std::error_code ec;
        if (!fs::is_directory(root / "Assets", ec)) continue;
        for (auto it = fs::recursive_directory_iterator(root / "Assets", ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            const std::string ext = it->path().extension().string();
            if (!it->is_regular_file() || (ext != ".prefab" && ext != ".scene" && ext != ".timeline")) continue;
            files.emplace(fs::relative(it->path(), root).generic_string(), it->path());
        }
    }
    for (const auto& [relative, file] : files) {
        std::ifstream in(file);
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded()) {
            Add(relative, "file", "not valid JSON");
            continue;
        }
        WalkJson(j, relative, "");
    }
}

void ContentChecker::WalkJson(const nlohmann::json& j, const std::string& file, const std::string& path) {
    if (j.is_array()) {
        for (const auto& e : j) WalkJson(e, file, path);
        return;
    }
    if (!j.is_object()) return;
    std::string here = path;
    if (auto n = j.find("name"); n != j.end() && n->is_string() && (j.contains("children") || j.contains("components") ||
                                                                     j.contains("prefab") || j.contains("objects")))
        here = path.empty() ? n->get<std::string>() : path + "/" + n->get<std::string>();
    if (auto t = j.find("type"); t != j.end() && t->is_string() && *t == "LevelSystem") ReadRunnerLevel(j, file);
    for (const auto& [key, value] : j.items()) {
        const std::string where = (here.empty() ? std::string("root") : here) + ": " + key;
        auto check = [&](const nlohmann::json& v) {
            if (!v.is_string()) return;
            const std::string s = v.get<std::string>();
            if (s.rfind("Assets/", 0) == 0) CheckAddress(s, file, where);
        };
        if (value.is_string()) {
            check(value);
            // csvKey and the like: a text key configured on a component.
            const bool isKey = key.size() > 3 && key.compare(key.size() - 3, 3, "Key") == 0;
            if (isKey && !value.get<std::string>().empty()) UseKey(value.get<std::string>(), file + " " + where);
        } else if (value.is_array() && !value.empty() && value.front().is_string()) {
            for (const auto& e : value) check(e);
        } else {
            WalkJson(value, file, here);
        }
    }
}

void ContentChecker::ReadRunnerLevel(const nlohmann::json& component, const std::string& file) {
    RunnerLevel level;
    level.file = file;
    if (auto m = component.find("maxPlateCount"); m != component.end() && m->is_number_integer()) level.maxPlateCount = *m;
    if (auto arr = component.find("doorPercentageArr"); arr != component.end() && arr->is_array())
        for (const auto& record : *arr)
            if (record.is_object() && record.contains("arr") && record["arr"].is_array()) {
                std::vector<int> list;
                for (const auto& p : record["arr"])
                    if (p.is_number_integer()) list.push_back(p.get<int>());
                level.percentages.emplace(static_cast<int>(list.size()), list); // the first of a size wins
            }
    runnerLevels_.push_back(std::move(level));
}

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

void ContentChecker::CheckTexts() {
    const std::string file = kTables + std::string("CSVLanguageCommon.csv");
    auto bytes = ReadBytes(tablesDir_ / "CSVLanguageCommon.csv");
    if (!bytes) {
        Add(file, "file", "missing");
        return;
    }
    const std::pair<SystemLanguage, const char*> languages[] = {
        {SystemLanguage::English, "English"}, {SystemLanguage::ChineseSimplified, "Chinese"}, {SystemLanguage::Japanese, "Japanese"}};
    std::set<std::string> english, loadLines;
    for (const auto& [language, name] : languages) {
        DeviceLanguage::Force(language);
        CSVLanguageCommon::Release();
        CSVLanguageCommon::SetAsset(*bytes);
        engine::LogCapture capture;
        const auto& table = CSVLanguageCommon::Instance();
        for (const auto& line : capture.Lines())
            if (line.level != engine::LogLevel::Info && loadLines.insert(line.text).second) Add(file, "load", line.text);
        for (const auto& [key, usedBy] : keys_) {
            auto it = table.languages.find(key);
            const bool found = it != table.languages.end();
            if (language == SystemLanguage::English && found) english.insert(key);
            if (!found && language == SystemLanguage::English) Add(file, "key " + key, "missing (used by " + usedBy + ")");
            else if ((!found && english.contains(key)) || (found && it->second.find_first_not_of(" \t") == std::string::npos))
                Add(file, "key " + key, std::string("no ") + name + " text (used by " + usedBy + ")");
        }
    }
    DeviceLanguage::Force(std::nullopt);
}
