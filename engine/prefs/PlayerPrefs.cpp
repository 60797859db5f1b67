#include "engine/prefs/PlayerPrefs.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
std::optional<nlohmann::ordered_json>& Cache() {
    static std::optional<nlohmann::ordered_json> c;
    return c;
}
std::filesystem::path File() { return Application::persistentDataPath() / "prefs.json"; }

nlohmann::ordered_json& Data() {
    auto& c = Cache();
    if (!c) {
        c = nlohmann::ordered_json::object();
        std::ifstream in(File());
        if (in) {
            auto j = nlohmann::ordered_json::parse(in, nullptr, false);
            if (j.is_object())
                c = std::move(j);
            else
                Log::Error("preferences unreadable, starting from defaults: " + File().string());
        }
    }
    return *c;
}
void Save() { WriteFileAtomic(File(), Data().dump(2)); }
} // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    auto& d = Data();
    auto it = d.find(key);
    return it != d.end() && it->is_number_integer() ? it->get<int>() : defaultValue;
}
void PlayerPrefs::SetInt(const std::string& key, int value) {
    Data()[key] = value;
    Save();
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto& d = Data();
    auto it = d.find(key);
    return it != d.end() && it->is_string() ? it->get<std::string>() : defaultValue;
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Data()[key] = value;
    Save();
}
bool PlayerPrefs::HasKey(const std::string& key) { return Data().contains(key); }
void PlayerPrefs::DeleteKey(const std::string& key) {
    if (Data().erase(key)) Save();
}
void PlayerPrefs::DeleteAll() {
    Data() = nlohmann::ordered_json::object();
    Save();
}
void PlayerPrefs::ResetForTests() { Cache().reset(); }

} // namespace engine
