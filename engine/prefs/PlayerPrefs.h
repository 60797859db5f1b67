#pragma once
#include <string>

namespace engine {

// Integer and string preferences in one JSON file ("prefs.json") in the data folder,
// read on first use and written atomically on every change.
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Forgets what was read, so the next call reads the file of the current data folder.
    static void ResetForTests();
};

} // namespace engine
