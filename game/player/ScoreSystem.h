#pragma once
#include <string>

#include "engine/core/Event.h"
#include "game/player/EDEATHCAUSE.h"
#include "game/core/Singleton.h"

// The popcorn the character carries, in grams: the gate operations and two events, the change and the
// tip to show. The character view listens and shows the tips.
class ScoreSystem : public Singleton<ScoreSystem> {
public:
    // Raised with the score before the change, only when the score really changed.
    using OnCurScoreChange = engine::Event<int>;

    static constexpr const char* upTipPath = "Assets/PackResources/Effect/PlayerFX/ScoreUpTip.prefab";
    static constexpr const char* downTipPath = "Assets/PackResources/Effect/PlayerFX/ScoreDownTip.prefab";

    // Raised with gain or loss and the amount, before the change is announced.
    using OnScoreTip = engine::Event<bool, int>;

    OnCurScoreChange onCurScoreChange;
    OnScoreTip onScoreTip;
    int defaultScore = 0;
    // What took popcorn last: a gate or a rival (the failed window says why).
    EDEATHCAUSE lastLoss = EDEATHCAUSE::NOPOPCORN;

    int curScore() const { return cur_Score; }

    // Score and default both become the player's start-score ability.
    void ResetScore();
    void DoPlus(int score);
    void DoSubstract(int score);
    void DoMultiply(float times);
    void DoDivide(float times);
    // A rival: gain its weight when at least as heavy, else lose it.
    void DoActor(int score);
    // Obstacles take 30 %.
    void DoObstacle();

    // The tip's amount: "1.2kg" above 1000 (cut to one decimal), else "850g".
    static std::string TipAmountText(int amount);
    // The whole tip text: "+1.2kg" / "-40g".
    static std::string TipText(bool gain, int amount);
    // A float result as a score: truncated toward zero, held inside the 32-bit range (NaN gives 0).
    static int ToScore(float value);

private:
    void ShowTip(bool gain, int amount);
    void Notify(int old);

    int cur_Score = 0;
};
