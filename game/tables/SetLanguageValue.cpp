#include "game/tables/SetLanguageValue.h"

#include "engine/reflect/Reflect.h"
#include "game/tables/CSVLanguageCommon.h"

void SetLanguageValue::Start() {
    if (csvKey.empty()) return;
    // A missing key logs in the table and shows as empty text.
    const std::string value = CSVLanguageCommon::Instance().GetValueByKey(csvKey).value_or("");
    if (auto* t = language.get()) t->SetText(value);
    if (auto* m = languageMesh.get()) m->SetText(value);
}

POPTOWN_REFLECT(SetLanguageValue)
