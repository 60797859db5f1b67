#include "engine/prefs/PlayerPrefs.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
struct Cache {
    std::optional<nlohmann::ordered_json> data;
    std::filesystem::path file; // where `data` was read from
};
Cache& C() {
    static Cache c;
    return c;
}
std::filesystem::path File() { return Application::persistentDataPath() / "prefs.json"; }

nlohmann::ordered_json& Data() {
    auto& c = C();
    // A different data folder (a new run, a test) has its own preferences.
    if (c.data && c.file != File()) c.data.reset();
    if (!c.data) {
        c.file = File();
        c.data = nlohmann::ordered_json::object();
        std::ifstream in(c.file);
        if (in) {
            auto j = nlohmann::ordered_json::parse(in, nullptr, false);
            if (j.is_object())
                c.data = std::move(j);
            else
                Log::Error("preferences unreadable, starting from defaults: " + c.file.string());
        }
    }
    return *c.data;
}
void Save() {
    // Bad UTF-8 in a value is replaced rather than throwing out of a setter.
    WriteFileAtomic(C().file, Data().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

template <class T>
void Set(const std::string& key, const T& value) {
    auto& d = Data();
    auto it = d.find(key);
    if (it != d.end() && *it == nlohmann::ordered_json(value)) return; // unchanged: nothing to write
    d[key] = value;
    Save();
}
} // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    auto& d = Data();
    auto it = d.find(key);
    if (it == d.end() || !it->is_number_integer()) return defaultValue;
    // A value written by hand beyond an int counts as absent rather than wrapping.
    if (it->is_number_unsigned()) {
        const auto v = it->get<uint64_t>();
        return v <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(v) : defaultValue;
    }
    const auto v = it->get<int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() ? static_cast<int>(v) : defaultValue;
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto& d = Data();
    auto it = d.find(key);
    return it != d.end() && it->is_string() ? it->get<std::string>() : defaultValue;
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) { return Data().contains(key); }
void PlayerPrefs::DeleteKey(const std::string& key) {
    if (Data().erase(key)) Save();
}
void PlayerPrefs::DeleteAll() {
    Data() = nlohmann::ordered_json::object();
    Save();
}
void PlayerPrefs::ResetForTests() { C().data.reset(); }

} // namespace engine
