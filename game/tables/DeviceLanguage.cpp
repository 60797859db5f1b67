/*
 * Picks the system language from a forced value or the locale environment. Current() returns the
 * forced value if there is one, else passes the first non-empty variable to FromLocale, else
 * answers English. That first variable decides even when its language isn't in the table, which
 * gives Unknown.
 */
#include "game/tables/DeviceLanguage.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Singleton.h"

namespace {
std::optional<SystemLanguage> g_forced;

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}
} // namespace

SystemLanguage DeviceLanguage::Current() {
    if (g_forced) return *g_forced;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return FromLocale(value);
    }
    return SystemLanguage::English;
}

void DeviceLanguage::Force(std::optional<SystemLanguage> language) {
    // Must precede the assignment: it registers the reset only when going from unforced to forced,
    // not when one forced language replaces another.
    if (language && !g_forced) engine::Singletons::Register([] { g_forced.reset(); });
    g_forced = language;
}

SystemLanguage DeviceLanguage::FromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const std::string l = Lower(locale.substr(0, locale.find_first_of(".@")));
    if (l.empty() || l == "c" || l == "posix") return SystemLanguage::English;
    const std::string lang = l.substr(0, l.find_first_of("_-"));
    // What follows the separator: "zh_CN.UTF-8" gives lang "zh" and rest "cn"; "ja" gives an empty
    // rest.
    const std::string rest = l.size() > lang.size() ? l.substr(lang.size() + 1) : std::string();
    if (lang == "zh") {
        if (rest.empty()) return SystemLanguage::Chinese;
        // The script may come with a territory, so "hant" is searched for ("zh_Hant_TW" leaves
        // "hant_tw"), while territories must match exactly.
        if (rest.find("hant") != std::string::npos || rest == "tw" || rest == "hk" || rest == "mo")
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    static const std::pair<const char*, SystemLanguage> kCodes[] = {
        {"en", SystemLanguage::English}, {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},
        {"fr", SystemLanguage::French},  {"de", SystemLanguage::German},     {"es", SystemLanguage::Spanish},
        {"it", SystemLanguage::Italian}, {"pt", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian}};
    for (const auto& [code, language] : kCodes)
        if (lang == code) return language;
    return SystemLanguage::Unknown;
}

std::optional<SystemLanguage> DeviceLanguage::FromOption(std::string_view code) {
    if (code == "en") return SystemLanguage::English;
    if (code == "zh") return SystemLanguage::ChineseSimplified;
    if (code == "ja") return SystemLanguage::Japanese;
    return std::nullopt;
}
