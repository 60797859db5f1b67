#include "OptionChecks.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/reflect/EnumTable.h"
#include "game/ui/EWINDOWINDEX.h"

namespace fs = std::filesystem;

CLI::Validator OptionChecks::WholeNumberAtLeast(int min) {
    const std::string wanted = "must be a whole number of at least " + std::to_string(min);
    return CLI::Validator(
        [min, wanted](std::string& text) -> std::string {
            long long v = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec != std::errc() || end != text.data() + text.size() || v < min || v > INT_MAX)
                return wanted + ", not \"" + text + "\"";
            return {};
        },
        "");
}

CLI::Validator OptionChecks::Seconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v < 0)
                return "must be a number of seconds of at least 0, not \"" + text + "\"";
            return {};
        },
        "");
}

CLI::Validator OptionChecks::NotEmpty() {
    return CLI::Validator([](std::string& text) -> std::string { return text.empty() ? "must not be empty" : ""; }, "");
}

CLI::Validator OptionChecks::ContentFolder() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (text.empty()) return "must not be empty";
            std::error_code ec;
            if (!fs::is_directory(text, ec)) return "no such folder: " + text;
            const fs::path archive = fs::path(text) / "Assets" / "AssetBundleRoot" / "csv.bytes";
            if (!fs::is_regular_file(archive, ec))
                return "the folder " + text + " holds no configuration archive (Assets/AssetBundleRoot/csv.bytes)";
            return {};
        },
        "");
}

CLI::Validator OptionChecks::WindowName() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            EWINDOWINDEX id{};
            if (engine::EnumParse(text, id)) return {};
            std::string names;
            for (const auto& [name, value] : engine::EnumInfo<EWINDOWINDEX>().values)
                names += (names.empty() ? "" : ", ") + name;
            return "no such window: \"" + text + "\" (one of " + names + ")";
        },
        "");
}
