#include "game/tables/SetLanguageValue.h"

#include "game/tables/CSVLanguageCommon.h"

void SetLanguageValue::Start() {
    if (csvKey.empty()) return;
    text = CSVLanguageCommon::Instance().GetValueByKey(csvKey).value_or("");
}
