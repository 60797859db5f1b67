#pragma once
#include <map>

#include "game/core/Singleton.h"
#include "game/tables/SystemLanguage.h"

// Which text column of CSVLanguageCommon serves each system language.
class LanguageData : public Singleton<LanguageData> {
public:
    LanguageData();
    // System language -> 0-based field index of its texts.
    std::map<SystemLanguage, int> languagesCsvLineDic;
    // The column for a language: its entry, else 1.
    int ColumnFor(SystemLanguage language) const;
};
