#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "game/tables/CsvTable.h"

// One row of CSVLevelConfig.
struct CSVLevelConfigItem {
    int nID = 0;
    std::vector<int> listPlate;
};

// "CSVLevelConfig.csv": the runner levels: their plates in track order.
class CSVLevelConfig : public CsvTable<CSVLevelConfig, CSVLevelConfigItem> {
public:
    static constexpr const char* TableName = "CSVLevelConfig";
    static constexpr auto Columns() {
        return std::tuple{CsvColumn<Item, int>{"nID", &Item::nID},
                          CsvColumn<Item, std::vector<int>>{"listPlate", &Item::listPlate}};
    }

    bool GetID(int csvid, int& value) const { return GetField(csvid, &Item::nID, value); }
};
