#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// Checks a content folder the way the game will read it: the tables, every template and scene
// file, the runner's gate-pair percentages, the texts in every language, the door places and the
// guides' pictures. Each fault is one problem naming its file and row or object.
class ContentChecker {
public:
    struct Problem {
        std::string file;  // relative to the content folder: "tables/CSVPlateInfo.csv", "Assets/.../X.prefab"
        std::string where; // "row 3", "key GoHome", "Level/Path"
        std::string what;
        std::string Line() const { return file + ": " + where + ": " + what; }
    };

    // `contentDir` is read before the built-in content roots, as the game's --content does; empty
    // checks the built-in content alone.
    explicit ContentChecker(std::filesystem::path contentDir = {});
    // Runs every check on a fresh game state and returns the problems in a stable order.
    std::vector<Problem> Run();

    // A gate label that leaves the score as it is ("x1", "÷1", "+0g", "100%", "-0%").
    static bool IsNoOpLabel(const std::string& label, bool rival);

private:
    struct JsonAsset {
        std::string relative;
        std::filesystem::path file;
    };
    struct RunnerLevel { // a LevelSystem found in a scene
        std::string file;
        int maxPlateCount = 7; // the component's own default
        std::map<int, std::vector<int>> percentages; // by pair count
    };

    void Add(std::string file, std::string where, std::string what);
    void UseKey(const std::string& key, const std::string& usedBy);
    bool Exists(const std::string& address) const;
    void CheckAddress(const std::string& address, const std::string& file, const std::string& where);

    void LoadTables();
    void CheckTables();
    void CheckGuides();
    void CheckDoorPlaces();
    void WalkJsonAssets();
    void WalkJson(const nlohmann::json& j, const std::string& file, const std::string& path);
    void ReadRunnerLevel(const nlohmann::json& component, const std::string& file);
    void CheckGatePairs();
    void CheckTexts();

    std::filesystem::path contentDir_;
    std::filesystem::path tablesDir_;
    std::vector<Problem> problems_;
    std::map<std::string, std::string> keys_; // text key -> its first user
    std::vector<RunnerLevel> runnerLevels_;
};
