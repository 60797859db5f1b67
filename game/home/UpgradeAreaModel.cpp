/*
 * Sells levels of one ability through a trigger pad. Each physics step with the player inside
 * takes due coins from PlayerSystem and feeds them to the AbilityModel, then redraws the texts and
 * the mask. The model's level event saves the player file, buzzes the phone, announces the new
 * level and sends an analytics line. nowLevel remembers the last level seen, so that a rise can
 * end the payments until the player leaves.
 */
#include "game/home/UpgradeAreaModel.h"

#include "engine/reflect/Reflect.h"
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/StringHelper.h"
#include "game/home/TycoonAnalytics.h"
#include "game/player/PlayerSystem.h"
#include "game/save/AbilityModel.h"
#include "game/save/PlayerData.h"
#include "game/services/SDKMgr.h"
#include "game/tables/CSVLanguageCommon.h"

std::string UpgradeAreaModel::ValueText(int kind, int value) {
    if (kind == static_cast<int>(EPLAYERABILITY::STOTRLIMIT) ||
        kind == static_cast<int>(EPLAYERABILITY::LEVELDEFAULTCOIN))
        return std::to_string(value);
    const bool negative = value < 0;
    // Widened before the sign is flipped, since the smallest int has no positive counterpart in 32
    // bits.
    const int64_t v = negative ? -int64_t{value} : value;
    std::string text = "x" + std::string(negative ? "-" : "") + std::to_string(v / 100);
    if (const int64_t cents = v % 100; cents != 0) {
        // 105 gives "x1.05". 120 first gives "x1.20" and then loses its last zero to become
        // "x1.2". 200 has no cents and stays "x2", and -50 gives "x-0.5".
        text += cents < 10 ? ".0" + std::to_string(cents) : "." + std::to_string(cents);
        if (text.back() == '0') text.pop_back();
    }
    return text;
}

void UpgradeAreaModel::Awake() {
    model = &PlayerData::Instance().GetPlayerAbility(abilityType);
    // The baseline for OnCostValueChange: without it, the first payment on an already raised
    // ability would look like a new level.
    nowLevel = model->level();
    if (textName)
        textName->SetText(CSVLanguageCommon::Instance()
                              .GetValueByKey("Ability_" + std::to_string(abilityType))
                              .value_or("Ability_" + std::to_string(abilityType)));
    // The level is saved and announced before the analytics line is built.
    levelToken_ = model->OnLevelChange.Add([this](int id) {
        levelChangeCallBack(id);
        UploadSDKData(id);
    });
    RefreshUI();
}

void UpgradeAreaModel::OnDestroy() {
    if (model && PlayerData::Exists()) model->OnLevelChange.Remove(levelToken_);
}

void UpgradeAreaModel::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    isInArea = true;
    if (anim) anim->Play();
}

void UpgradeAreaModel::OnTriggerStay(engine::Collider& other) {
    // isUpLevel stays set until the player walks off, which is what stops a long stay from buying
    // several levels.
    if (!other.gameObject()->CompareTag("Player") || !isInArea || isUpLevel) return;
    CheckCostMoney();
}

void UpgradeAreaModel::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    isInArea = false;
    isUpLevel = false;
    PlayerSystem::Instance().changeMoneyNumOnce = 0;
}

void UpgradeAreaModel::CheckCostMoney() {
    // Checked before PutDownMoney, so a finished ability takes no coins.
    if (!model || model->isMax()) return;
    OnCostValueChange(PlayerSystem::Instance().PutDownMoney(gameObject()));
}

void UpgradeAreaModel::OnCostValueChange(int count) {
    // Most steps on the pad pay nothing (the next coin is not due yet): nothing to save then.
    if (count == 0) return;
    model->OnChangeCurMoney(count);
    // The coins just paid queued a save of the record and the abilities; this one takes its place
    // with the pad's new total, so a pad's coins cost one write per batch, not a read and a write each.
    PlayerData::Instance().SavePlayerFileSoon();
    // Compared after the payment went in, because that payment may be the one that raises the
    // level.
    if (model->level() > nowLevel) {
        nowLevel = model->level();
        isUpLevel = true;
    }
    RefreshUI();
}

const std::string& UpgradeAreaModel::ValueTextOf(ShownValue& shown, int kind, int value) {
    // The text is rebuilt only when the kind or value differs. The made flag tells an unfilled
    // entry from a real kind 0 with value 0.
    if (!shown.made || shown.kind != kind || shown.value != value) shown = {true, kind, value, ValueText(kind, value)};
    return shown.text;
}

namespace {
void Show(engine::TextMesh& mesh, const std::string& text) {
    if (mesh.text != text) mesh.SetText(text);
}
} // namespace

void UpgradeAreaModel::RefreshUI() {
    if (!model) return;
    const auto* cur = model->curItem();
    if (textCurValue) {
        if (cur) Show(*textCurValue, ValueTextOf(curShown_, abilityType, cur->nValue));
        else textCurValue->SetText("");
    }
    // At the top level there is no price left to show, so the cost text is hidden and the mask
    // keeps its last value.
    if (model->isMax()) {
        if (textNextValue) textNextValue->SetText("Max");
        if (textCost) textCost->gameObject()->SetActive(false);
        return;
    }
    const auto* next = model->FindNextLevelItem();
    if (!next) return;
    if (textCost) textCost->gameObject()->SetActive(true);
    if (textNextValue) Show(*textNextValue, ValueTextOf(nextShown_, abilityType, next->nValue));
    // curMoney and targetMoney run across levels, so the current level's starting point is
    // subtracted. With targetMoney 300, nCost 200 and curMoney 130, the level began at 100, 30 is
    // paid, and the mask shows 0.15.
    const int paid = model->curMoney() - (model->targetMoney() - next->nCost);
    if (textCost)
        textCost->SetText(CSVLanguageCommon::Instance().GetValueByKey("Currency").value_or("") +
                          StringHelper::FormatNumber(paid, true) + "/" + StringHelper::FormatNumber(next->nCost, true));
    if (progressMask)
        progressMask->SetValue(next->nCost > 0 ? static_cast<float>(paid) / static_cast<float>(next->nCost) : 1.0f);
}

void UpgradeAreaModel::levelChangeCallBack(int nId) {
    PlayerData& data = PlayerData::Instance();
    // A level is written at once, unlike single coins, which use the delayed save.
    data.SavePlayerFile();
    PlayerSystem::Instance().MakePhoneVibra(0.5f);
    data.AbilityLevelChange(nId);
}

std::string UpgradeAreaModel::UpgradeEventText() const {
    // The reported cost belongs to the row that is current when the line is built, or is 0 when
    // there is none.
    const auto* reached = model ? model->curItem() : nullptr;
    return "ud_tycoon_character_upgrade|ty_unlock_consume," + std::to_string(reached ? reached->nCost : 0) +
           TycoonAnalytics::AbilityFields();
}

void UpgradeAreaModel::UploadSDKData(int) { SDKMgr::Instance().SendAnalytics(UpgradeEventText()); }

POPTOWN_REFLECT(UpgradeAreaModel)
