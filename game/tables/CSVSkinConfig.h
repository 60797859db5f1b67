/*
 * Describes the skin table to CsvTable: Columns() ties field positions to members of the row
 * record, and the getters fetch one member by row id.
 */
#pragma once
#include <string>
#include <tuple>

#include "game/tables/CsvTable.h"

// One row of CSVSkinConfig.
struct CSVSkinConfigItem {
    int nID = 0;
    std::string strLoadPath;
    std::string strName;
    int nType = 0;
    int nCost = 0;
};

// "CSVSkinConfig.csv": the skins: template, name and how each unlocks.
class CSVSkinConfig : public CsvTable<CSVSkinConfig, CSVSkinConfigItem> {
public:
    static constexpr const char* TableName = "CSVSkinConfig";
    // Position in this tuple, not the name, selects the field: nType is fourth, so it reads
    // fields[3]. The loader uses the names only in error reports.
    static constexpr auto Columns() {
        return std::tuple{CsvColumn<Item, int>{"nID", &Item::nID},
                          CsvColumn<Item, std::string>{"strLoadPath", &Item::strLoadPath},
                          CsvColumn<Item, std::string>{"strName", &Item::strName},
                          CsvColumn<Item, int>{"nType", &Item::nType},
                          CsvColumn<Item, int>{"nCost", &Item::nCost}};
    }

    // An unknown csvid gives false and overwrites value with 0, or with an empty string in the
    // text getters.
    bool GetID(int csvid, int& value) const { return GetField(csvid, &Item::nID, value); }
    bool GetLoadPath(int csvid, std::string& value) const { return GetField(csvid, &Item::strLoadPath, value); }
    bool GetName(int csvid, std::string& value) const { return GetField(csvid, &Item::strName, value); }
    bool GetType(int csvid, int& value) const { return GetField(csvid, &Item::nType, value); }
    bool GetCost(int csvid, int& value) const { return GetField(csvid, &Item::nCost, value); }
};
