/*
 * Finds the prefab, scene and timeline files under the content roots, parses each one and walks
 * its JSON tree. On the way down WalkJson builds the object path used in problem texts, checks
 * asset addresses, records text keys and passes LevelSystem components to ReadRunnerLevel. The
 * levels stored there are what CheckGatePairs later compares with the tables.
 */
#include <fstream>

#include <nlohmann/json.hpp>

#include "ContentChecker.h"
#include "engine/core/Application.h"

// Every JSON asset: the addresses it names, its text keys, and the runner level's gate percentages.

namespace fs = std::filesystem;

void ContentChecker::WalkJsonAssets() {
    // Every JSON asset under every root, the first root's copy of a path winning, as the game reads them.
    std::map<std::string, fs::path> files;
    for (const auto& root : engine::Application::contentRoots()) {
        std::error_code ec;
        if (!fs::is_directory(root / "Assets", ec)) continue;
        for (auto it = fs::recursive_directory_iterator(root / "Assets", ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            const std::string ext = it->path().extension().string();
            if (!it->is_regular_file() || (ext != ".prefab" && ext != ".scene" && ext != ".timeline")) continue;
            // The key is the path relative to its root and emplace keeps the first entry, so an
            // earlier root hides later copies. The map is sorted, which also keeps the order of
            // problems stable.
            files.emplace(fs::relative(it->path(), root).generic_string(), it->path());
        }
    }
    for (const auto& [relative, file] : files) {
        std::ifstream in(file);
        // With exceptions turned off, a broken file gives a discarded value, so it becomes one
        // problem and the walk goes on to the next file.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded()) {
            Add(relative, "file", "not valid JSON");
            continue;
        }
        WalkJson(j, relative, "");
    }
}

void ContentChecker::WalkJson(const nlohmann::json& j, const std::string& file, const std::string& path) {
    if (j.is_array()) {
        for (const auto& e : j) WalkJson(e, file, path);
        return;
    }
    if (!j.is_object()) return;
    // A name extends the path only on an object that also has children, components, a prefab or
    // objects: "Door" inside "Level" gives "Level/Door", while a plain record with a name keeps
    // its parent's path.
    std::string here = path;
    if (auto n = j.find("name"); n != j.end() && n->is_string() && (j.contains("children") || j.contains("components") ||
                                                                     j.contains("prefab") || j.contains("objects")))
        here = path.empty() ? n->get<std::string>() : path + "/" + n->get<std::string>();
    if (auto t = j.find("type"); t != j.end() && t->is_string() && *t == "LevelSystem") ReadRunnerLevel(j, file);
    for (const auto& [key, value] : j.items()) {
        const std::string where = (here.empty() ? std::string("root") : here) + ": " + key;
        auto check = [&](const nlohmann::json& v) {
            if (!v.is_string()) return;
            const std::string s = v.get<std::string>();
            if (s.rfind("Assets/", 0) == 0) CheckAddress(s, file, where);
        };
        if (value.is_string()) {
            check(value);
            // csvKey and the like: a text key configured on a component.
            const bool isKey = key.size() > 3 && key.compare(key.size() - 3, 3, "Key") == 0;
            // The key name must be longer than the suffix, so "csvKey" counts and a bare "Key"
            // does not. Empty values are not recorded.
            if (isKey && !value.get<std::string>().empty()) UseKey(value.get<std::string>(), file + " " + where);
        } else if (value.is_array() && !value.empty() && value.front().is_string()) {
            // The first element decides that this is a list of strings; elements of another type
            // are passed over by check.
            for (const auto& e : value) check(e);
        } else {
            // Numbers, booleans and null come through here too, and WalkJson returns from them at
            // once.
            WalkJson(value, file, here);
        }
    }
}

void ContentChecker::ReadRunnerLevel(const nlohmann::json& component, const std::string& file) {
    RunnerLevel level;
    level.file = file;
    if (auto m = component.find("maxPlateCount"); m != component.end() && m->is_number_integer()) level.maxPlateCount = *m;
    if (auto arr = component.find("doorPercentageArr"); arr != component.end() && arr->is_array())
        for (const auto& record : *arr)
            if (record.is_object() && record.contains("arr") && record["arr"].is_array()) {
                // Elements that are not integers are dropped before the list is counted. The count
                // is the key: 10, 20, 30 is stored under 3 and serves levels with three gate
                // pairs.
                std::vector<int> list;
                for (const auto& p : record["arr"])
                    if (p.is_number_integer()) list.push_back(p.get<int>());
                level.percentages.emplace(static_cast<int>(list.size()), list); // the first of a size wins
            }
    runnerLevels_.push_back(std::move(level));
}
