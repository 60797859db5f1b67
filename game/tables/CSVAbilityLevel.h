/*
 * Describes one CSV table to the shared CsvTable base: the row struct holds the values, Columns
 * ties column names to its members, and the getters read a single member for a given csvid.
 */
#pragma once
#include <string>
#include <tuple>

#include "game/tables/CsvTable.h"

// One row of CSVAbilityLevel.
struct CSVAbilityLevelItem {
    int nID = 0;
    int nType = 0;
    int nLevel = 0;
    int nValue = 0;
    int nCost = 0;
};

// "CSVAbilityLevel.csv": the abilities' levels: one row per level of each ability kind.
class CSVAbilityLevel : public CsvTable<CSVAbilityLevel, CSVAbilityLevelItem> {
public:
    static constexpr const char* TableName = "CSVAbilityLevel";
    // A new column needs a member in the row struct and an entry here, with the member's own type
    // as the entry's second template argument.
    static constexpr auto Columns() {
        return std::tuple{CsvColumn<Item, int>{"nID", &Item::nID},
                          CsvColumn<Item, int>{"nType", &Item::nType},
                          CsvColumn<Item, int>{"nLevel", &Item::nLevel},
                          CsvColumn<Item, int>{"nValue", &Item::nValue},
                          CsvColumn<Item, int>{"nCost", &Item::nCost}};
    }

    // Like the getters below, it leaves the lookup to GetField and returns its bool unchanged;
    // check that before using value.
    bool GetID(int csvid, int& value) const { return GetField(csvid, &Item::nID, value); }
    bool GetType(int csvid, int& value) const { return GetField(csvid, &Item::nType, value); }
    bool GetLevel(int csvid, int& value) const { return GetField(csvid, &Item::nLevel, value); }
    bool GetValue(int csvid, int& value) const { return GetField(csvid, &Item::nValue, value); }
    bool GetCost(int csvid, int& value) const { return GetField(csvid, &Item::nCost, value); }
};
