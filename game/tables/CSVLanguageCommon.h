#pragma once
#include <optional>
#include <string>
#include <unordered_map>

#include "game/tables/CsvTableState.h"

// "CSVLanguageCommon.csv": text keys and one text column per language. Two ignored lines, a header
// line that fixes the column count, then one key per row; only the phone's language is kept.
class CSVLanguageCommon : public CsvTableState<CSVLanguageCommon> {
public:
    static constexpr const char* TableName = "CSVLanguageCommon";

    // Key -> text of the chosen language.
    std::unordered_map<std::string, std::string> languages;

    // The text of key in the phone's language, or none (logged).
    std::optional<std::string> GetValueByKey(const std::string& key) const;

    void InitCSV();
};
