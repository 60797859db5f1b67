/*
 * Ties the guide step columns to a row struct and reads single members through the CsvTable base.
 * The step's parameters stay one piece of text here, whatever nBehaviorType says, so splitting
 * them is left to the caller.
 */
#pragma once
#include <string>
#include <tuple>

#include "game/tables/CsvTable.h"

// One row of CSVGuideData.
struct CSVGuideDataItem {
    int nID = 0;
    int nBehaviorType = 0;
    std::string BehaviorValue;
};

// "CSVGuideData.csv": the guide steps: a type and its parameters.
class CSVGuideData : public CsvTable<CSVGuideData, CSVGuideDataItem> {
public:
    static constexpr const char* TableName = "CSVGuideData";
    static constexpr auto Columns() {
        return std::tuple{CsvColumn<Item, int>{"nID", &Item::nID},
                          CsvColumn<Item, int>{"nBehaviorType", &Item::nBehaviorType},
                          CsvColumn<Item, std::string>{"BehaviorValue", &Item::BehaviorValue}};
    }

    bool GetID(int csvid, int& value) const { return GetField(csvid, &Item::nID, value); }
    bool GetBehaviorType(int csvid, int& value) const { return GetField(csvid, &Item::nBehaviorType, value); }
    // Reads BehaviorValue; the getter's name differs from the column's, so search for both when
    // changing it.
    bool GetaviorValue(int csvid, std::string& value) const { return GetField(csvid, &Item::BehaviorValue, value); }
};
