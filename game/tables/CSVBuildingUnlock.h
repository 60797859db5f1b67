/*
 * Maps the building table's columns onto a typed row, mixing whole numbers, text and lists of
 * whole numbers. The base class receives both this class and the row type, so it can work from the
 * name and column list given here. Single values can be read through the getters, while the two
 * list columns have none and are read from the row itself.
 */
#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "game/tables/CsvTable.h"

// One row of CSVBuildingUnlock.
struct CSVBuildingUnlockItem {
    int nID = 0;
    std::string strName;
    int nTargetMoney = 0;
    int nADCount = 0;
    // A list column: its entry in Columns names std::vector<int>, not int.
    std::vector<int> listID;
    int nAreaID = 0;
    int nUnlockLevelID = 0;
    int nStoreMoneyLimit = 0;
    int nUpSpeed = 0;
    int nlevelLimitNum = 0;
    // Also a list, in spite of the n that starts the name of the single numbers around it.
    std::vector<int> nAreaBuildId;
    int nRandomMoneyNum = 0;
};

// "CSVBuildingUnlock.csv": the home's buildings, their unlock conditions and income.
class CSVBuildingUnlock : public CsvTable<CSVBuildingUnlock, CSVBuildingUnlockItem> {
public:
    static constexpr const char* TableName = "CSVBuildingUnlock";
    // The strings are the column names and must be kept in step with the table, down to the small
    // l in "nlevelLimitNum"; renaming a C++ member alone does not change them.
    static constexpr auto Columns() {
        return std::tuple{CsvColumn<Item, int>{"nID", &Item::nID},
                          CsvColumn<Item, std::string>{"strName", &Item::strName},
                          CsvColumn<Item, int>{"nTargetMoney", &Item::nTargetMoney},
                          CsvColumn<Item, int>{"nADCount", &Item::nADCount},
                          CsvColumn<Item, std::vector<int>>{"listID", &Item::listID},
                          CsvColumn<Item, int>{"nAreaID", &Item::nAreaID},
                          CsvColumn<Item, int>{"nUnlockLevelID", &Item::nUnlockLevelID},
                          CsvColumn<Item, int>{"nStoreMoneyLimit", &Item::nStoreMoneyLimit},
                          CsvColumn<Item, int>{"nUpSpeed", &Item::nUpSpeed},
                          CsvColumn<Item, int>{"nlevelLimitNum", &Item::nlevelLimitNum},
                          CsvColumn<Item, std::vector<int>>{"nAreaBuildId", &Item::nAreaBuildId},
                          CsvColumn<Item, int>{"nRandomMoneyNum", &Item::nRandomMoneyNum}};
    }

    // The member pointer decides both the column read and the type of value, so each getter's out
    // parameter must have the type of its member.
    bool GetID(int csvid, int& value) const { return GetField(csvid, &Item::nID, value); }
    bool GetName(int csvid, std::string& value) const { return GetField(csvid, &Item::strName, value); }
    bool GetTargetMoney(int csvid, int& value) const { return GetField(csvid, &Item::nTargetMoney, value); }
    bool GetADCount(int csvid, int& value) const { return GetField(csvid, &Item::nADCount, value); }
    bool GetAreaID(int csvid, int& value) const { return GetField(csvid, &Item::nAreaID, value); }
    bool GetUnlockLevelID(int csvid, int& value) const { return GetField(csvid, &Item::nUnlockLevelID, value); }
    bool GetStoreMoneyLimit(int csvid, int& value) const { return GetField(csvid, &Item::nStoreMoneyLimit, value); }
    bool GetUpSpeed(int csvid, int& value) const { return GetField(csvid, &Item::nUpSpeed, value); }
    bool GetlevelLimitNum(int csvid, int& value) const { return GetField(csvid, &Item::nlevelLimitNum, value); }
    bool GetRandomMoneyNum(int csvid, int& value) const { return GetField(csvid, &Item::nRandomMoneyNum, value); }
};
