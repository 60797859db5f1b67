/*
 * Binds the first two fields of a window row to its id and template address, leaving loading and
 * lookup to CsvTable.
 */
#pragma once
#include <string>
#include <tuple>

#include "game/tables/CsvTable.h"

// One row of CSVUIWindow.
struct CSVUIWindowItem {
    int nID = 0;
    std::string strLoadPath;
};

// "CSVUIWindow.csv": the windows: the template address of each window id.
class CSVUIWindow : public CsvTable<CSVUIWindow, CSVUIWindowItem> {
public:
    static constexpr const char* TableName = "CSVUIWindow";
    static constexpr auto Columns() {
        return std::tuple{CsvColumn<Item, int>{"nID", &Item::nID},
                          CsvColumn<Item, std::string>{"strLoadPath", &Item::strLoadPath}};
    }

    bool GetID(int csvid, int& value) const { return GetField(csvid, &Item::nID, value); }
    // False means no row has this id; value is then emptied, so an earlier address in it doesn't
    // survive.
    bool GetLoadPath(int csvid, std::string& value) const { return GetField(csvid, &Item::strLoadPath, value); }
};
