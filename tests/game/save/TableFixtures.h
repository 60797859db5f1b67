#pragma once
#include <string>
#include <vector>

// Hands a table class a small CSV text the way the preloader does; the next Instance() parses it.
// `columns` is the column-count line, `rows` the data lines.
template <class Table>
void FeedTable(const std::string& columns, const std::string& rows) {
    const std::string text = "header\nheader\nheader\n" + columns + "\n" + rows;
    Table::SetAsset(std::vector<uint8_t>(text.begin(), text.end()));
    Table::Release();
}

// Levels 1 to 4 costing 0, 100, 300 and 600 for each ability kind; row id = kind * 100 + level.
// COINSPEED (3) is worth 150 at level 1, HOMESPEED (2) 120.
inline const std::string kAbilityRows =
    "101,1,1,300,0\n102,1,2,400,100\n103,1,3,500,300\n104,1,4,600,600\n"
    "201,2,1,120,0\n202,2,2,140,100\n203,2,3,160,300\n204,2,4,180,600\n"
    "301,3,1,150,0\n302,3,2,175,100\n303,3,3,200,300\n304,3,4,250,600\n"
    "401,4,1,100,0\n402,4,2,105,100\n403,4,3,120,300\n404,4,4,150,600\n"
    "501,5,1,10,0\n502,5,2,20,100\n503,5,3,30,300\n504,5,4,40,600";
inline const std::string kAbilityColumns = "nID,nType,nLevel,nValue,nCost";
