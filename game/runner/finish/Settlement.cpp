/*
 * Runs the settlement window from the celebration sound to the trip home. Until the claim, Update
 * eases the shown score toward the real one while the arrow calls ShowAfterNum to preview the
 * multiplied result. Settle fixes the multiplier, applies it to the score, shows the summary and
 * starts the delayed way home; the other button quits the level without multiplying. The flag
 * hasSettle separates the two phases: once set, it ends the preview, refuses a second claim and
 * lets CountEarned run.
 */
#include "game/runner/finish/Settlement.h"

#include "engine/reflect/Reflect.h"
#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "game/core/StringHelper.h"
#include "game/assets/ResourceMgr.h"
#include "game/runner/LevelSystem.h"
#include "game/player/ScoreSystem.h"
#include "game/runner/finish/SetArrow.h"
#include "game/save/PlayerData.h"
#include "game/services/AudioMgr.h"
#include "game/services/SDKMgr.h"

namespace {
void PlayOnce(const char* address) {
    if (auto* audio = AudioMgr::Instance.get()) audio->PlaySoundEffectOnce(address, 1, false);
}

int Score() { return ScoreSystem::Instance().curScore(); }
} // namespace

std::string Settlement::PictureName(int multiple) {
    std::string name = std::to_string(multiple / 100);
    // Only the tenths digit is kept, so 255 gives "2.5" and 205 gives "2.0".
    if (multiple % 100 != 0) name += "." + std::to_string(multiple % 100 / 10);
    return name;
}

std::string Settlement::WeightText(float& value) {
    if (value > 1000) {
        // This cuts the caller's variable as well as the text: 1234 becomes 1230. Callers that go
        // on counting from the value continue from the cut one.
        value -= std::fmod(value, 10.0f);
        return StringHelper::FloatText(value / 1000) + "KG";
    }
    return std::to_string(static_cast<int>(value)) + "G";
}

void Settlement::Start() {
    PlayOnce(celebrationSound);
    if (auto* after = dongxiao_after.get()) after->SetActive(false);
    if (auto* s = summary.get()) s->SetActive(false);
    if (auto* b = watchAd.get())
        b->onClick.Add([this] {
            Settle();
            if (watchAd) engine::Object::Destroy(watchAd->gameObject());
            if (noAd) engine::Object::Destroy(noAd->gameObject());
        });
    if (auto* b = noAd.get())
        b->onClick.Add([] {
            PlayOnce(buttonSound);
            if (auto* level = LevelSystem::Instance.get()) level->QuitLevel();
        });
    // Taken before a claim can multiply the score, so RewardText can report it beside the final
    // score.
    before_settle_score = Score();
    // Starting level with the score means the count moves only when something changes the score
    // afterwards.
    before_textNum = static_cast<float>(before_settle_score);
    const auto* item = PlayerData::Instance().GetPlayerAbility(EPLAYERABILITY::RESULTEXTRATIMES).curItem();
    const int factor = item ? item->nValue : 100;
    if (auto* t = dongxiao_before_num.get()) t->SetText("x" + LevelSystem::HundredthsText(factor));
}

void Settlement::Update() {
    ShowBeforeNum();
    CountEarned();
}

void Settlement::OnDestroy() {
    // Gives back the one texture Settle may have loaded; without a claim the pointer is still
    // null.
    if (picture_) ResourceMgr::Instance().Release(picture_);
    picture_ = nullptr;
}

void Settlement::ShowBeforeNum() {
    const float score = static_cast<float>(Score());
    // Covers a share of 8 * dt of the gap, at most all of it. With 500 shown, a score of 1000 and
    // dt 0.02, the share is 0.16 and l is 580.
    const float l = before_textNum + (score - before_textNum) * std::clamp(8 * engine::Time::deltaTime(), 0.0f, 1.0f);
    // Eased steps shrink as the gap closes, so below 10 a fixed step of 10 takes over, limited to
    // the remaining gap so that it cannot overshoot.
    if (std::abs(before_textNum - l) >= 10) before_textNum = l;
    else if (before_textNum < l) before_textNum += std::min(score - before_textNum, 10.0f);
    else if (before_textNum > l) before_textNum -= std::min(before_textNum - score, 10.0f);
    const std::string text = WeightText(before_textNum);
    if (auto* t = before_Num.get()) t->SetText(text);
}

void Settlement::ShowAfterNum() {
    // After the claim the score already contains the multiplier, and a further preview would apply
    // it twice.
    if (hasSettle || !arrow) return;
    after_textNum = static_cast<float>(Score()) * static_cast<float>(arrow->multiple) / 100;
    const std::string text = WeightText(after_textNum);
    if (auto* t = after_Num.get()) t->SetText(text);
}

void Settlement::Settle() {
    // One claim per window: a second would multiply the score again.
    if (hasSettle || !arrow) return;
    if (auto* after = dongxiao_after.get()) after->SetActive(true);
    // Read once, so that the picture, the score and the analytics line all use the same
    // multiplier.
    const int m = settledMultiple_ = arrow->multiple;
    const std::string address = pictureFolder + PictureName(m) + ".png";
    if (!picture_) {
        picture_ = ResourceMgr::Instance().SyncLoadAsset<engine::Texture>(address);
        if (picture_ && numSprite) numSprite->sprite = address;
    }
    if (auto* ani = arrow->arrowAni.get()) ani->Stop();
    hasSettle = true;
    // The multiplier is a percentage, so it takes a multiply and a divide: 250 then 100 makes
    // x2.5.
    ScoreSystem::Instance().DoMultiply(static_cast<float>(m));
    ScoreSystem::Instance().DoDivide(100);
    PlayOnce(coinSound);
    // Must follow the multiplication, because the summary works out its coins from the current
    // score.
    ShowSummary();
    StartCoroutine(HomeAfterDelay());
}

int Settlement::CoinsEarned(int popcorn, float bonus, int denomination) {
    if (popcorn <= 0 || denomination <= 0) return 0;
    const int withBonus = ScoreSystem::ToScore(static_cast<float>(popcorn) * bonus);
    // Integer division drops the part coin: 430 popcorn with a bonus of 1.5 is 645, which pays 600
    // at a denomination of 100.
    return withBonus > 0 ? withBonus / denomination * denomination : 0;
}

void Settlement::ShowSummary() {
    // The popcorn bonus is applied on the way home, unless it already was.
    const LevelSystem* level = LevelSystem::Instance.get();
    const float bonus = level && !level->abilityFactorApplied ? level->AbilityFactor() : 1.0f;
    earned_ = CoinsEarned(Score(), bonus, PlayerData::Instance().denomination);
    earnedShown_ = 0;
    if (auto* t = summaryEarned.get()) t->SetText("+0");
    if (auto* t = summaryCoins.get()) t->SetText(StringHelper::FormatNumber(PlayerData::Instance().curMoney));
    if (auto* s = summary.get()) s->SetActive(true);
}

void Settlement::CountEarned() {
    if (!hasSettle || earnedShown_ >= static_cast<float>(earned_)) return;
    const float step = static_cast<float>(earned_) * engine::Time::deltaTime() / earnedCountTime;
    // Moves at least one coin per frame, so small sums still advance. For 600 coins and dt 0.02
    // the step is 20.
    earnedShown_ = std::min(earnedShown_ + std::max(step, 1.0f), static_cast<float>(earned_));
    // The end shows the integer itself, since a float cannot hold every large int exactly.
    const int shown = earnedShown_ >= static_cast<float>(earned_) ? earned_ : static_cast<int>(earnedShown_);
    if (auto* t = summaryEarned.get()) t->SetText("+" + StringHelper::FormatNumber(shown));
}

engine::Routine Settlement::HomeAfterDelay() {
    co_await engine::WaitForSeconds{homeDelay};
    InHome();
}

std::string Settlement::RewardText(int multiple) const {
    // Without a level the start counts as now, which makes the reported duration about 0.
    const int startTime = LevelSystem::Instance ? LevelSystem::Instance->gameStartTime : LevelSystem::UnixSeconds();
    return "ud_parkour_action|pk_action,40;pk_level_number," + std::to_string(PlayerData::Instance().nMaxLevelID - 1) +
           ";pk_duration," + std::to_string(LevelSystem::UnixSeconds() - startTime) +
           ";pk_reward_popcorn," + std::to_string(before_settle_score) + ";pk_reward_multi," +
           LevelSystem::HundredthsText(multiple) + ";pk_score," + std::to_string(Score());
}

void Settlement::InHome() {
    // Sent before quitting, because the line reads the level's start time and the current score.
    SDKMgr::Instance().SendAnalytics(RewardText(settledMultiple_));
    if (auto* level = LevelSystem::Instance.get()) level->QuitLevel();
}

POPTOWN_REFLECT(Settlement)
