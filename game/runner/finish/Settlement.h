#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/reflect/ReflectDecl.h"
#include "engine/ui/Graphic.h" // Button needs it whole
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
class Texture;
}
class SetArrow;

// The settlement window's content: the score counting up, the live result of the arrow's multiplier,
// and the two ways home (claim with the multiplier, or without).
class Settlement : public engine::Behaviour {
public:
    static constexpr const char* buttonSound = "Assets/PackResources/Audio/sfx_button_press.ogg";
    static constexpr const char* coinSound = "Assets/PackResources/Audio/sfx_coin_get.ogg";
    // The window's burst of confetti and coins: the jingle the home's unlock confetti plays too.
    static constexpr const char* celebrationSound = "Assets/PackResources/Audio/sfx_area_unlock.ogg";
    static constexpr const char* pictureFolder = "Assets/PackResources/Texture/";
    static constexpr float homeDelay = 2;
    static constexpr float earnedCountTime = 0.6f; // the card's coins count up to their figure in this time

    engine::Ref<engine::Text> before_Num;
    engine::Ref<engine::Text> after_Num;
    engine::Ref<engine::Button> watchAd;
    engine::Ref<engine::Button> noAd;
    engine::Ref<SetArrow> arrow;
    int arrowSpeed = 0; // not used
    float after_textNum = 0;
    float before_textNum = 0;
    int before_settle_score = 0;
    engine::Ref<engine::Text> dongxiao_before_num;
    engine::Ref<engine::GameObject> dongxiao_after;
    engine::Ref<engine::Image> numSprite;
    // Shown in the buttons' place once claimed: the coins this level earns and the balance they join.
    engine::Ref<engine::GameObject> summary;
    engine::Ref<engine::Text> summaryEarned;
    engine::Ref<engine::Text> summaryCoins;
    bool hasSettle = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Settle();
    void InHome();
    void ShowBeforeNum();
    void ShowAfterNum();
    void ShowSummary();
    void CountEarned();

    // The multiplier picture's name: 250 gives "2.5", 300 gives "3".
    static std::string PictureName(int multiple);
    // A weight as the settlement shows it: above 1000 cut to tens and in "KG", else whole "G".
    static std::string WeightText(float& value);
    // The coins carried popcorn becomes at the home's machine: the popcorn bonus applied, then whole
    // coins of `denomination` (the machine drops what is less than a coin).
    static int CoinsEarned(int popcorn, float bonus, int denomination);
    // The reward-claimed analytics line.
    std::string RewardText(int multiple) const;

    POPTOWN_COMPONENT_DECL(Settlement, engine::Behaviour, before_Num, after_Num, watchAd, noAd, arrow, arrowSpeed,
                      dongxiao_before_num, dongxiao_after, numSprite, summary, summaryEarned, summaryCoins, Settle, InHome)

private:
    engine::Routine HomeAfterDelay();
    const engine::Texture* picture_ = nullptr; // the multiplier picture this window loaded
    int settledMultiple_ = 100;
    int earned_ = 0;         // the coins the card counts up to
    float earnedShown_ = 0;  // and the figure it shows now
};
