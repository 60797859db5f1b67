/*
 * Ties the door table's three columns to a row struct and reads them by csvid through the CsvTable
 * base.
 */
#pragma once
#include <string>
#include <tuple>

#include "game/tables/CsvTable.h"

// One row of CSVNextLevelDoorConfig.
struct CSVNextLevelDoorConfigItem {
    int nID = 0;
    int nAreaID = 0;
    // Kept as the table's text; code that needs coordinates has to parse it.
    std::string nextPosition;
};

// "CSVNextLevelDoorConfig.csv": places of the home's next-level door.
class CSVNextLevelDoorConfig : public CsvTable<CSVNextLevelDoorConfig, CSVNextLevelDoorConfigItem> {
public:
    static constexpr const char* TableName = "CSVNextLevelDoorConfig";
    static constexpr auto Columns() {
        return std::tuple{CsvColumn<Item, int>{"nID", &Item::nID},
                          CsvColumn<Item, int>{"nAreaID", &Item::nAreaID},
                          CsvColumn<Item, std::string>{"nextPosition", &Item::nextPosition}};
    }

    bool GetID(int csvid, int& value) const { return GetField(csvid, &Item::nID, value); }
    bool GetAreaID(int csvid, int& value) const { return GetField(csvid, &Item::nAreaID, value); }
    // Reads nextPosition, under a name that differs from the column's. As with the other getters,
    // the bool comes straight from GetField.
    bool GettPosition(int csvid, std::string& value) const { return GetField(csvid, &Item::nextPosition, value); }
};
