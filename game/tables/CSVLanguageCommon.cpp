/*
 * Loads one language's column of the text table into a key-to-text map and answers lookups from
 * it. InitCSV needs the loaded flag and the asset bytes, picks the column from the device
 * language, and lets the bytes go when done; GetValueByKey then reads the map alone.
 */
#include "game/tables/CSVLanguageCommon.h"

#include <span>

#include "engine/core/Log.h"
#include "game/tables/CSVReader.h"
#include "game/tables/CsvField.h"
#include "game/tables/CsvTextReader.h"
#include "game/tables/DeviceLanguage.h"
#include "game/tables/LanguageData.h"

using engine::Log;

std::optional<std::string> CSVLanguageCommon::GetValueByKey(const std::string& key) const {
    auto it = languages.find(key);
    if (it == languages.end()) {
        Log::Error("no key in CSVLanguageCommon at key:" + key);
        return std::nullopt;
    }
    return it->second;
}

void CSVLanguageCommon::InitCSV() {
    const std::string name = TableName;
    if (!_asset) Log::Error("_asset is null in InitCSV, the reason may be that CsvManager doesn't contain " + name);
    if (!IsLoaded) {
        Log::Error(" This should never happen. The logic must be wrong, since CsvManager should stay in PreloadAssets.");
        return;
    }
    // Leaves before the clear below, so a call without bytes keeps the texts already loaded.
    if (!_asset) return;
    languages.clear();
    const size_t column = static_cast<size_t>(LanguageData::Instance().ColumnFor(DeviceLanguage::Current()));
    int lineNo = 4;
    try {
        CsvTextReader reader{std::span<const uint8_t>(*_asset)};
        std::string_view line;
        for (int i = 0; i < 2; ++i) reader.ReadLine(line);
        if (!reader.ReadLine(line)) throw CsvLoadError("The text ends before its header line (line 2).");
        const size_t expected = CSVReader::SplitCsvLine(line).size();
        for (; reader.ReadLine(line); ++lineNo) {
            std::vector<std::string> fields = CSVReader::SplitCsvLine(line);
            if (fields.size() != expected)
                Log::Error("ColumnNum is not equal in line " + std::to_string(lineNo) + " of " + name + ": " +
                           std::to_string(fields.size()) + " != " + std::to_string(expected));
            // With column 5 and 8 expected fields, a row of 6 is logged but still loaded, while a
            // row of 5 ends the load. An empty line splits into one field, so it ends the load for
            // any column above 0.
            if (fields.size() <= column)
                throw CsvLoadError("Field " + std::to_string(column) + " of line " + std::to_string(lineNo) + " is missing.");
            // emplace does not overwrite: on a repeated key the first text stays and the load
            // stops.
            if (!languages.emplace(fields[0], std::move(fields[column])).second)
                throw CsvLoadError("An item with the same key has already been added. Key: " + fields[0]);
        }
    } catch (const CsvLoadError& e) {
        // Rows read before the failure stay in the map, and the rest of the table is not read.
        Log::Error(name + " load failed");
        Log::Error(e.what());
        Log::Error("Error in " + name + " ID:" + std::to_string(lineNo) + "  ");
    }
    // Must come after the loop, since the reader works on a span over these bytes.
    _asset.reset();
}
