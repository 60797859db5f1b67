/*
 * Maps the track plate columns onto a typed row for the CsvTable base, which also serves the
 * getters. The path, the length and the ID can be read one at a time by csvid; the left and right
 * path lists have no getter and are read from the row.
 */
#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "game/tables/CsvTable.h"

// One row of CSVPlateInfo.
struct CSVPlateInfoItem {
    int nID = 0;
    std::string strLoadPath;
    float fLength = 0;
    std::vector<std::string> listLeftPath;
    std::vector<std::string> listRightPath;
};

// "CSVPlateInfo.csv": the track plates: template, length and backgrounds.
class CSVPlateInfo : public CsvTable<CSVPlateInfo, CSVPlateInfoItem> {
public:
    static constexpr const char* TableName = "CSVPlateInfo";
    // The entries differ in type, and the tuple keeps each one's type, so a length is handled as
    // float and the path lists as vectors of strings.
    static constexpr auto Columns() {
        return std::tuple{CsvColumn<Item, int>{"nID", &Item::nID},
                          CsvColumn<Item, std::string>{"strLoadPath", &Item::strLoadPath},
                          CsvColumn<Item, float>{"fLength", &Item::fLength},
                          CsvColumn<Item, std::vector<std::string>>{"listLeftPath", &Item::listLeftPath},
                          CsvColumn<Item, std::vector<std::string>>{"listRightPath", &Item::listRightPath}};
    }

    bool GetID(int csvid, int& value) const { return GetField(csvid, &Item::nID, value); }
    bool GetLoadPath(int csvid, std::string& value) const { return GetField(csvid, &Item::strLoadPath, value); }
    bool GetLength(int csvid, float& value) const { return GetField(csvid, &Item::fLength, value); }
};
