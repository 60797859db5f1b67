#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/tables/CsvLoadError.h"

// Converts one field by its column kind; a bad field throws CsvLoadError.
class CsvField {
public:
    // Leading and trailing white space removed (Unicode white space included, such as U+3000).
    static std::string_view Trim(std::string_view s);

    static void Read(std::string_view field, int& out);
    static void Read(std::string_view field, float& out);
    static void Read(std::string_view field, std::string& out);
    static void Read(std::string_view field, std::vector<int>& out);
    static void Read(std::string_view field, std::vector<std::string>& out);
};
