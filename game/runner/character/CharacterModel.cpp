/*
 * Keeps the character's score label up to date and answers changes of score, money, ability and
 * skin with effects, sounds, vibration and bucket checks. Awake subscribes to the systems' events,
 * and OnDestroy takes the same handlers off again with the tokens stored in between. Update deals
 * with a negative score first, then lets ShowNumber ease textNum towards the current score and
 * rebuild the text when it changes. The callbacks keep no score of their own: they read it from
 * ScoreSystem, and the reactions to it depend on the scene and the level's state.
 */
#include "game/runner/character/CharacterModel.h"

#include "engine/reflect/Reflect.h"
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/FloatBits.h"
#include "engine/core/GameObject.h"
#include "game/core/StringHelper.h"
#include "game/assets/ResourceMgr.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TextMesh.h"
#include "game/player/PlayerSystem.h"
#include "game/home/SkinSystem.h"
#include "game/runner/LevelSystem.h"
#include "game/player/MainCharacterModel.h"
#include "game/player/ScoreSystem.h"
#include "game/player/SocreTipsFX.h"
#include "game/save/PlayerData.h"
#include "game/services/AudioMgr.h"
#include "game/ui/SceneMgr.h"

namespace {
// False when there is no SceneMgr, which turns the battle reactions off but still lets a negative
// score kill, since Update asks for "not HOME".
bool InScene(ESCENEINDEX s) { return SceneMgr::Instance && SceneMgr::Instance->curSceneIndex() == s; }
void Play(const char* path) {
    if (auto* audio = AudioMgr::Instance.get()) audio->PlaySoundEffectOnce(path, 1, false);
}
} // namespace

void CharacterModel::Awake() {
    ShowScoreLabel(false);
    PlayerData::Instance().SetDefaultValue(homespeed, pickUpMoneySpeed, putDownMoneySpeed);
    // Each handler captures this, so its token is kept for OnDestroy; a handler left behind would
    // run on a destroyed character.
    abilityToken_ = PlayerData::Instance().onAbilityLevelChange.Add([this](int id) { AbilityUpgradeCallBack(id); });
    scoreToken_ = ScoreSystem::Instance().onCurScoreChange.Add([this](int old) { ScoreChangeCallBack(old); });
    // Only the hub's current character shows tips: a replaced one waiting to go, or a skin model shown
    // elsewhere, stays quiet.
    tipToken_ = ScoreSystem::Instance().onScoreTip.Add([this](bool gain, int amount) {
        if (PlayerSystem::Instance().charPrefab.get() != gameObject()) return;
        if (SocreTipsFX* tip = ShowScoreTip(gain, amount)) PlaceTip(*tip, gain);
    });
    moneyToken_ = PlayerSystem::Instance().onCurMoneyChangeAction.Add([this](int m) { MoneyChangeCallBack(m); });
    skinToken_ = SkinSystem::Instance().onSkinChange.Add([this] { ChangeSkinCallBack(); });
}

void CharacterModel::OnDestroy() {
    if (PlayerData::Exists()) PlayerData::Instance().onAbilityLevelChange.Remove(abilityToken_);
    if (ScoreSystem::Exists()) ScoreSystem::Instance().onCurScoreChange.Remove(scoreToken_);
    if (ScoreSystem::Exists()) ScoreSystem::Instance().onScoreTip.Remove(tipToken_);
    if (PlayerSystem::Exists()) PlayerSystem::Instance().onCurMoneyChangeAction.Remove(moneyToken_);
    if (SkinSystem::Exists()) SkinSystem::Instance().onSkinChange.Remove(skinToken_);
    // Going with its scene, the character and the pile it carries give their templates back.
    if (PlayerSystem::Exists()) {
        PlayerSystem& player = PlayerSystem::Instance();
        // Only the pile this character carries: after a skin change the hub's pile is the new model's.
        engine::GameObject* pile = player.bucketPrefab.get();
        if (pile && engine::AssetDatabase::IsInstance(pile) && pile->transform()->IsChildOf(transform()))
            ResourceMgr::Instance().ReleaseInstanceObject(pile);
    }
    if (engine::AssetDatabase::IsInstance(gameObject())) ResourceMgr::Instance().ReleaseInstanceObject(gameObject());
}

void CharacterModel::ShowScoreLabel(bool shown) {
    if (textBG) textBG->gameObject()->SetActive(shown);
}

bool CharacterModel::ScoreLabelShown() const { return textBG && textBG->gameObject()->activeSelf(); }

const std::string& CharacterModel::LabelText() const {
    static const std::string none;
    return textMesh ? textMesh->text : none;
}

void CharacterModel::Update() {
    ScoreSystem& score = ScoreSystem::Instance();
    if (score.curScore() < 0) {
        // Subtracting the negative score from itself brings it to 0, as in -5 - (-5), so the next
        // Update does not kill again. The home corrects the score too, but has no death.
        score.DoSubstract(score.curScore());
        if (!InScene(ESCENEINDEX::HOME))
            if (LevelSystem* level = LevelSystem::Instance.get()) level->Dead();
    }
    ShowNumber(score.curScore());
}

void CharacterModel::ShowNumber(int target) {
    // While the label is hidden textNum stands still, so once shown again it eases on from the old
    // number.
    if (!ScoreLabelShown() || !textMesh) return;
    const ScoreSystem& score = ScoreSystem::Instance();
    const float t = static_cast<float>(target);
    const bool atDefault = target == score.defaultScore;
    if (atDefault) {
        textNum = static_cast<float>(score.defaultScore);
    } else {
        // The clamp stops a long frame from overshooting: 0.5 s at speed 4 would give 2, while 1
        // lands on the target.
        const float l = textNum + (t - textNum) * std::clamp(engine::Time::deltaTime() * numChangeSpeed, 0.0f, 1.0f);
        // Big gaps close by a share and small ones by steps of at most 1, since a share alone
        // would only creep towards the end. With target 100 and a share of 0.08, 0 goes to 8,
        // while 95 would only reach 95.4 and so steps to 96. The min ends the last step on the
        // target itself.
        if (std::fabs(textNum - l) >= 1) textNum = l;
        else if (textNum < l) textNum += std::min(t - textNum, 1.0f);
        else if (textNum > l) textNum -= std::min(textNum - t, 1.0f);
    }
    // The label's text and size are only seen: a run that draws no frames counts on without them.
    if (engine::Application::isBatchMode) return;
    // The text is made again only when what it shows changes (the number mostly stays for many frames).
    if (atDefault) {
        const uint32_t bits = engine::FloatBits(textNum);
        if (!labelDefault_ || labelText_.empty() || bits != labelDefaultBits_) {
            labelText_ = StringHelper::FloatText(textNum) + "g";
            labelDefault_ = true;
            labelDefaultBits_ = bits;
        }
    } else {
        // The flag follows the real score, not the easing number: on a jump from 900 to 1200 it is
        // true at once, while textNum is still near 900.
        const auto shown = StringHelper::WeightShownOf(textNum, score.curScore() > 1000);
        if (labelDefault_ || labelText_.empty() || !(shown == labelWeight_)) {
            labelText_ = StringHelper::WeightText(shown);
            labelDefault_ = false;
            labelWeight_ = shown;
        }
    }
    if (textMesh->text != labelText_) textMesh->SetText(labelText_);
    textBG->size.x = textMesh->size().x + 0.7f;
}

// Null for a loss at home, so a caller must check before placing the tip.
SocreTipsFX* CharacterModel::ShowScoreTip(bool gain, int amount) {
    if (!gain && InScene(ESCENEINDEX::HOME)) return nullptr;
    return PlayerSystem::Instance().LoadScoreEffectPrefab(gain ? ScoreSystem::upTipPath : ScoreSystem::downTipPath,
                                                          ScoreSystem::TipText(gain, amount), false);
}

void CharacterModel::PlaceTip(SocreTipsFX& tip, bool gain) const {
    if (!textBG || !tip.transform()->parent()) return;
    tip.Beside(*textBG, gain ? 1 : -1, tipGap);
}

// The bucket check runs in every scene, with a limit of 0 when there is no level; the rest is for
// the battle scene. An unchanged score counts as neither gain nor loss.
void CharacterModel::ScoreChangeCallBack(int old) {
    PlayerSystem& player = PlayerSystem::Instance();
    const LevelSystem* running = LevelSystem::Instance.get();
    player.CheckScoreChangeBucket(running ? running->levelLimitNum : 0,
                                  running && running->curState == LevelSystem::ELEVELSTATE::SUCCESS);
    if (!InScene(ESCENEINDEX::BATTLE)) return;
    const int now = ScoreSystem::Instance().curScore();
    if (now > old) {
        player.MakePhoneVibra(0.01f);
        const LevelSystem* level = LevelSystem::Instance.get();
        // After a win, gains still vibrate but make no sound.
        if (!level || level->curState != LevelSystem::ELEVELSTATE::SUCCESS) Play(increaseSound);
    } else if (now < old) {
        player.LoadEffectPrefab(sprayEffectPath, true);
        player.MakePhoneVibra(0.01f);
        Play(decreaseSound);
    }
}

void CharacterModel::AbilityUpgradeCallBack(int id) {
    Play(levelUpSound);
    PlayerSystem::Instance().LoadEffectPrefab(AbilityUpgradeEffect_Path, true);
    if (id == 1) PlayerSystem::Instance().CheckMoneyChangeBucket();
}

void CharacterModel::MoneyChangeCallBack(int) { PlayerSystem::Instance().CheckMoneyChangeBucket(); }

void CharacterModel::ChangeSkinCallBack() {
    PlayerSystem& player = PlayerSystem::Instance();
    if (player.charPrefab)
        if (auto* model = player.charPrefab->GetComponentInChildren<MainCharacterModel>(true)) {
            // Either part may be missing from a model, and the dust effect below plays even if
            // there is no model at all.
            if (model->skin) model->skin->SetActive(false);
            if (model->bucketRoot) model->bucketRoot->SetActive(false);
        }
    player.LoadEffectPrefab(Dust_ChangeSkin_Path, true);
}

POPTOWN_REFLECT(CharacterModel)
