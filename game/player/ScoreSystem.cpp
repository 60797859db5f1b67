/*
 * Keeps the carried score and applies gate, rival and obstacle results to it. An operation works
 * out the new score, raises the tip when there is an amount to show, and then hands the old score
 * to Notify, so tip listeners run before change listeners. Integer sums go through Wrap, float
 * results through ToScore.
 */
#include "game/player/ScoreSystem.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "game/core/StringHelper.h"
#include "game/save/PlayerData.h"

namespace {
// Scores wrap like the platform's 32-bit integers instead of overflowing into undefined behaviour.
int Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
} // namespace

// Casting a NaN or an out-of-range float to int is undefined, so those cases are sorted out first.
// 2147483648 is a power of two and exact as a float, unlike INT32_MAX, hence the >=.
int ScoreSystem::ToScore(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int>(value);
}

std::string ScoreSystem::TipAmountText(int amount) {
    // 1299 / 100 is 12 in integers, then 1.2; 1000 itself still reads "1000g".
    if (amount > 1000) return StringHelper::FloatText(static_cast<float>(amount / 100) / 10.0f) + "kg";
    return std::to_string(amount) + "g";
}

std::string ScoreSystem::TipText(bool gain, int amount) { return (gain ? "+" : "-") + TipAmountText(amount); }

void ScoreSystem::ShowTip(bool gain, int amount) { onScoreTip.Invoke(gain, amount); }

void ScoreSystem::Notify(int old) {
    if (cur_Score != old) onCurScoreChange.Invoke(old);
}

// Raises no event, and without an ability level the old score stays.
void ScoreSystem::ResetScore() {
    const auto* item = PlayerData::Instance().GetPlayerAbility(EPLAYERABILITY::LEVELDEFAULTCOIN).curItem();
    if (!item) {
        engine::Log::Error("no ability level for the start score:" + std::to_string(static_cast<int>(EPLAYERABILITY::LEVELDEFAULTCOIN)));
        return;
    }
    defaultScore = item->nValue;
    cur_Score = item->nValue;
    lastLoss = EDEATHCAUSE::NOPOPCORN;
}

void ScoreSystem::DoPlus(int score) {
    const int old = cur_Score;
    cur_Score = Wrap(int64_t{old} + score);
    if (score > 0) ShowTip(true, score);
    Notify(old);
}

void ScoreSystem::DoSubstract(int score) {
    const int old = cur_Score;
    cur_Score = Wrap(int64_t{old} - score);
    if (score > 0) ShowTip(false, score);
    if (score > 0) lastLoss = EDEATHCAUSE::NOPOPCORN;
    Notify(old);
}

void ScoreSystem::DoMultiply(float times) {
    const int old = cur_Score;
    const int next = ToScore(static_cast<float>(old) * times);
    const int gain = Wrap(int64_t{next} - old);
    if (gain > 0) ShowTip(true, gain);
    cur_Score = next;
    Notify(old);
}

void ScoreSystem::DoDivide(float times) {
    const int old = cur_Score;
    cur_Score = ToScore(static_cast<float>(old) / times);
    const int loss = Wrap(int64_t{old} - cur_Score);
    if (loss > 0) ShowTip(false, loss);
    if (loss > 0) lastLoss = EDEATHCAUSE::NOPOPCORN;
    Notify(old);
}

void ScoreSystem::DoActor(int score) {
    const int old = cur_Score;
    // A tie counts as a win: 200 against 200 gives 400, while 200 against 300 gives -100.
    const bool lighter = old < score;
    ShowTip(!lighter, score);
    cur_Score = Wrap(lighter ? int64_t{old} - score : int64_t{old} + score);
    if (lighter) lastLoss = EDEATHCAUSE::RIVAL;
    Notify(old);
}

// A score of 99 loses 29 (29.7 truncated) and keeps 70; a score of 3 loses nothing.
void ScoreSystem::DoObstacle() { DoSubstract(ToScore(static_cast<float>(cur_Score) * 0.3f)); }
