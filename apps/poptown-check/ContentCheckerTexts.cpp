/*
 * Follows the guides to their steps, pictures and text keys, then checks the gathered keys against
 * the language table. CheckGuides reads tables that must already be loaded, and passes each
 * well-formed picture entry's key to UseKey. CheckTexts loads its own table once per language and
 * walks keys_, so it must run after whatever gathers keys. It changes the forced device language
 * while it works and clears that at the end.
 */
#include <algorithm>
#include <set>
#include <utility>

#include "ContentChecker.h"
#include "ContentCheckerText.h"
#include "engine/core/Log.h"
#include "game/tables/CSVGuideConfig.h"
#include "game/tables/CSVGuideData.h"
#include "game/tables/CSVLanguageCommon.h"
#include "game/tables/DeviceLanguage.h"

// The guides' steps and pictures, and the texts of every key in every language.

using namespace content_check;

void ContentChecker::CheckGuides() {
    const std::string config = kTables + std::string("CSVGuideConfig.csv");
    const std::string data = kTables + std::string("CSVGuideData.csv");
    for (const auto& row : CSVGuideConfig::Instance().Items()) {
        if (row.nID < 0 || row.nID > 30) Add(config, Row(row.nID), "guide id outside 0..30 (its shown bit does not fit)");
        for (int step : row.nBehavior)
            if (!CSVGuideData::Instance().GetItem(step)) Add(config, Row(row.nID), "no step row " + std::to_string(step));
    }
    for (const auto& row : CSVGuideData::Instance().Items()) {
        const std::string where = Row(row.nID);
        if (row.nBehaviorType == 0) {
            // Entries are joined by '+' and each is split again by '|': "a|k1+b|k2" gives pictures
            // a and b with keys k1 and k2. A trailing '+' leaves an empty entry, which is
            // reported.
            for (const std::string& entry : Split(row.BehaviorValue, '+')) {
                const auto parts = Split(entry, '|');
                if (parts.size() != 2 || parts[0].empty() || parts[1].empty()) {
                    Add(data, where, "picture entry is not 'picture|text key': " + entry);
                    // Skipping the entry keeps parts[1] from being read when there is no second
                    // part.
                    continue;
                }
                std::string picture = parts[0];
                // The table may write backslashes; the address is checked with forward slashes.
                std::replace(picture.begin(), picture.end(), '\\', '/');
                CheckAddress(picture, data, where + ": picture");
                UseKey(parts[1], data + " " + where);
            }
        } else if (row.nBehaviorType == 1) {
            const auto parts = Split(row.BehaviorValue, '|');
            // The size test comes first because the others index the parts. Parts after the third
            // are ignored here, unlike in CheckDoorPlaces.
            if (parts.size() < 3 || !IsNumber(parts[0]) || !IsNumber(parts[1]) || !IsNumber(parts[2]))
                Add(data, where, "camera target is not x|y|z: " + row.BehaviorValue);
        } else {
            Add(data, where, "unknown step type " + std::to_string(row.nBehaviorType));
        }
    }
}

void ContentChecker::CheckTexts() {
    const std::string file = kTables + std::string("CSVLanguageCommon.csv");
    auto bytes = ReadBytes(tablesDir_ / "CSVLanguageCommon.csv");
    if (!bytes) {
        Add(file, "file", "missing");
        return;
    }
    // English must stay first: the later passes use the set of keys it found.
    const std::pair<SystemLanguage, const char*> languages[] = {
        {SystemLanguage::English, "English"}, {SystemLanguage::ChineseSimplified, "Chinese"}, {SystemLanguage::Japanese, "Japanese"}};
    std::set<std::string> english, loadLines;
    for (const auto& [language, name] : languages) {
        // The language is forced before the reload, so that the table is built for it. The bytes
        // are not moved away, since the next pass needs them again.
        DeviceLanguage::Force(language);
        CSVLanguageCommon::Release();
        CSVLanguageCommon::SetAsset(*bytes);
        engine::LogCapture capture;
        const auto& table = CSVLanguageCommon::Instance();
        // The same file is loaded three times, so a message repeated in another language is
        // reported only once.
        for (const auto& line : capture.Lines())
            if (line.level != engine::LogLevel::Info && loadLines.insert(line.text).second) Add(file, "load", line.text);
        for (const auto& [key, usedBy] : keys_) {
            auto it = table.languages.find(key);
            const bool found = it != table.languages.end();
            if (language == SystemLanguage::English && found) english.insert(key);
            // A key absent in English is reported as missing once; the other languages then stay
            // silent about it. If English has it, each language lacking it gets its own line. Text
            // of only spaces or tabs counts as no text in any language, English included.
            if (!found && language == SystemLanguage::English) Add(file, "key " + key, "missing (used by " + usedBy + ")");
            else if ((!found && english.contains(key)) || (found && it->second.find_first_not_of(" \t") == std::string::npos))
                Add(file, "key " + key, std::string("no ") + name + " text (used by " + usedBy + ")");
        }
    }
    // Drops the forced language, so that code running later does not inherit Japanese.
    DeviceLanguage::Force(std::nullopt);
}
