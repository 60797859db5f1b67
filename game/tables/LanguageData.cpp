/*
 * Maps system languages to text columns; those without an entry, ChineseTraditional among them,
 * get column 1, the same as English.
 */
#include "game/tables/LanguageData.h"

LanguageData::LanguageData() {
    languagesCsvLineDic = {{SystemLanguage::English, 1},
                           {SystemLanguage::Chinese, 2},
                           {SystemLanguage::ChineseSimplified, 2},
                           {SystemLanguage::Japanese, 3}};
}

int LanguageData::ColumnFor(SystemLanguage language) const {
    auto it = languagesCsvLineDic.find(language);
    return it == languagesCsvLineDic.end() ? 1 : it->second;
}
