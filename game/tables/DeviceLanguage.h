#pragma once
#include <optional>
#include <string_view>

#include "game/tables/SystemLanguage.h"

// The system language on the desktop: read from the locale environment (LC_ALL, then LC_MESSAGES,
// then LANG), unless forced (the game's --lang option).
class DeviceLanguage {
public:
    static SystemLanguage Current();
    static void Force(std::optional<SystemLanguage> language);
    // "zh_CN.UTF-8" -> ChineseSimplified, "ja_JP" -> Japanese, "C" -> English, ...
    static SystemLanguage FromLocale(std::string_view locale);
    // The --lang values: "en", "zh" (simplified Chinese), "ja"; none for anything else.
    static std::optional<SystemLanguage> FromOption(std::string_view code);
};
