/*
 * Lists the languages that DeviceLanguage reports and LanguageData maps to columns; the
 * POPTOWN_ENUM line repeats the enumerators, so keep both in step.
 */
#pragma once
#include "engine/reflect/EnumTable.h"

// The phone's system language, as the platform reports it.
enum class SystemLanguage {
    Unknown,
    English,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Japanese,
    Korean,
    French,
    German,
    Spanish,
    Italian,
    Portuguese,
    Russian,
};
POPTOWN_ENUM(SystemLanguage, Unknown, English, Chinese, ChineseSimplified, ChineseTraditional, Japanese, Korean, French,
             German, Spanish, Italian, Portuguese, Russian)
