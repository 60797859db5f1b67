/*
 * Puts nine content tables through the game's own loader, then checks that their rows agree with
 * each other and with the assets. LoadTables has to run first, because the two checks read each
 * table's shared Instance() and not the files. Loader complaints go into problems_ and bad rows
 * are reported through Add; neither stops the run. CheckTables also passes UseKey the text keys
 * that the tables and the game's code need, so it belongs before CheckTexts, which walks keys_.
 */
#include <algorithm>
#include <set>

#include "ContentChecker.h"
#include "ContentCheckerText.h"
#include "engine/core/Log.h"
#include "game/tables/CSVAbilityLevel.h"
#include "game/tables/CSVBuildingUnlock.h"
#include "game/tables/CSVGuideConfig.h"
#include "game/tables/CSVGuideData.h"
#include "game/tables/CSVLevelConfig.h"
#include "game/tables/CSVNextLevelDoorConfig.h"
#include "game/tables/CSVPlateInfo.h"
#include "game/tables/CSVSkinConfig.h"
#include "game/tables/CSVUIWindow.h"

// The tables as the game loads them: their rows, their asset addresses and the door places.

namespace fs = std::filesystem;
using namespace content_check;

namespace {
// Keys the game's own code asks for, whatever the content holds.
const char* const kCodeKeys[] = {"GameInitialize", "GameDownload", "GameInitFinish", "GoBattle", "GoHome", "setting",
                                 "UI_Home_BuildData_0", "Currency", "Using", "ToUse", "Housekeeper_Name",
                                 "AreaNotUnlock", "MeetLevel"};

// A table whose text comes from the content folder's source file, through the game's own loader.
template <class Table>
void LoadTable(const fs::path& dir, std::vector<ContentChecker::Problem>& problems) {
    const std::string name = std::string(Table::TableName) + ".csv";
    // Capturing starts before Release so that messages from the whole reload are caught, not just
    // those from the parse.
    engine::LogCapture capture;
    Table::Release();
    auto bytes = ReadBytes(dir / name);
    if (!bytes) {
        problems.push_back({kTables + name, "file", "missing"});
        // The later checks still call Instance() on a missing table, so it gets empty bytes and
        // the run goes on.
        Table::SetAsset(std::vector<uint8_t>{});
    } else {
        Table::SetAsset(std::move(bytes));
    }
    // Called for the load it sets off; the result is not needed here. Release and SetAsset must
    // come first, or the rows could come from an earlier asset.
    Table::Instance();
    for (const auto& line : capture.Lines())
        if (line.level != engine::LogLevel::Info) problems.push_back({kTables + name, "load", line.text});
}

// The comma fold loads the tables one after another in the order of the template arguments, which
// is also the order of their problems.
template <class... Tables>
void LoadTables(const fs::path& dir, std::vector<ContentChecker::Problem>& problems) {
    (LoadTable<Tables>(dir, problems), ...);
}
} // namespace

// The leading :: selects the template above; the bare name would find this member instead.
void ContentChecker::LoadTables() {
    ::LoadTables<CSVAbilityLevel, CSVBuildingUnlock, CSVGuideConfig, CSVGuideData, CSVLevelConfig,
                 CSVNextLevelDoorConfig, CSVPlateInfo, CSVSkinConfig, CSVUIWindow>(tablesDir_, problems_);
}

void ContentChecker::CheckTables() {
    // kTables is a plain char pointer, so one side must be a std::string for + to join them.
    const std::string plates = kTables + std::string("CSVPlateInfo.csv");
    for (const auto& row : CSVPlateInfo::Instance().Items()) {
        CheckAddress(row.strLoadPath, plates, Row(row.nID) + ": strLoadPath");
        // An empty list has to be reported here, since the address loops below would pass over it
        // in silence.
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
        // Text keys count areas from one: nAreaID 0 asks for UI_Home_BuildData_1. The key ending
        // in 0 comes from kCodeKeys.
        UseKey("UI_Home_BuildData_" + std::to_string(row.nAreaID + 1), buildings + " " + Row(row.nID));
    }
    // Several rows can share an nType, so the set asks for each Ability_ key once.
    std::set<int> kinds;
    for (const auto& row : CSVAbilityLevel::Instance().Items()) kinds.insert(row.nType);
    for (int kind : kinds) UseKey("Ability_" + std::to_string(kind), kTables + std::string("CSVAbilityLevel.csv"));
    for (const char* key : kCodeKeys) UseKey(key, "the game's code");
}

void ContentChecker::CheckDoorPlaces() {
    const std::string doors = kTables + std::string("CSVNextLevelDoorConfig.csv");
    for (const auto& row : CSVNextLevelDoorConfig::Instance().Items()) {
        const auto parts = Split(row.nextPosition, '|');
        // Exactly three numbers are needed: "1.5|0|-3" passes, while "1|2|" splits into three
        // parts and fails on the empty last one.
        if (parts.size() != 3 || !std::all_of(parts.begin(), parts.end(), IsNumber))
            Add(doors, Row(row.nID), "nextPosition is not x|y|z: " + row.nextPosition);
        if (!CSVBuildingUnlock::Instance().GetItem(row.nAreaID))
            Add(doors, Row(row.nID), "nAreaID names no building " + std::to_string(row.nAreaID));
    }
}
