#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "game/tables/CsvTable.h"

// One row of CSVGuideConfig.
struct CSVGuideConfigItem {
    int nID = 0;
    std::vector<int> nBehavior;
};

// "CSVGuideConfig.csv": the guides and their steps in running order.
class CSVGuideConfig : public CsvTable<CSVGuideConfig, CSVGuideConfigItem> {
public:
    static constexpr const char* TableName = "CSVGuideConfig";
    static constexpr auto Columns() {
        return std::tuple{CsvColumn<Item, int>{"nID", &Item::nID},
                          CsvColumn<Item, std::vector<int>>{"nBehavior", &Item::nBehavior}};
    }

    bool GetID(int csvid, int& value) const { return GetField(csvid, &Item::nID, value); }
};
