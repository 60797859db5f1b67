#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"
#include "game/core/StringHelper.h"

#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TextMesh.h"

class SocreTipsFX;

// The character's score label and its reactions to score, money, ability and skin changes; in the
// runner a negative score kills.
class CharacterModel : public engine::Behaviour {
public:
    static constexpr const char* increaseSound = "Assets/PackResources/Audio/sfx_corn_increase.ogg";
    static constexpr const char* decreaseSound = "Assets/PackResources/Audio/sfx_corn_decrease.ogg";
    static constexpr const char* levelUpSound = "Assets/PackResources/Audio/sfx_character_lvlup.ogg";
    static constexpr const char* sprayEffectPath = "Assets/PackResources/Effect/PlayerFX/Popcorn_spray.prefab";

    engine::Ref<engine::SpriteRenderer> textBG;
    engine::Ref<engine::TextMesh> textMesh;
    float textNum = 0;
    int numChangeSpeed = 4;
    float homespeed = 1, pickUpMoneySpeed = 1, putDownMoneySpeed = 1;
    std::string AbilityUpgradeEffect_Path, ScoreUpEffect_Path, ScoreDown_Path, GetPopcorn_Path, popcorn_spray_Path,
        Dust_ChangeSkin_Path;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void ShowNumber(int target);
    void ScoreChangeCallBack(int old);
    // Shows a score tip on the hub's character; the home shows no loss tips (its popcorn goes to the buildings).
    static SocreTipsFX* ShowScoreTip(bool gain, int amount);
    // Beside the counter, never over it: gains rise on its right, losses on its left.
    void PlaceTip(SocreTipsFX& tip, bool gain) const;
    static constexpr float tipGap = 0.15f; // between the counter and a tip beside it
    void AbilityUpgradeCallBack(int id);
    void MoneyChangeCallBack(int money);
    void ChangeSkinCallBack();
    // The label's visibility is its background's active state.
    void ShowScoreLabel(bool shown);
    bool ScoreLabelShown() const;
    const std::string& LabelText() const;

    POPTOWN_COMPONENT_DECL(CharacterModel, engine::Behaviour, textBG, textMesh, numChangeSpeed, homespeed, pickUpMoneySpeed,
                      putDownMoneySpeed, AbilityUpgradeEffect_Path, ScoreUpEffect_Path, ScoreDown_Path, GetPopcorn_Path,
                      popcorn_spray_Path, Dust_ChangeSkin_Path)

private:
    uint64_t abilityToken_ = 0, scoreToken_ = 0, tipToken_ = 0, moneyToken_ = 0, skinToken_ = 0;
    // The label's last text and what it was made from: the default score's bits, or the weight shown.
    std::string labelText_;
    bool labelDefault_ = false;
    uint32_t labelDefaultBits_ = 0;
    StringHelper::WeightShown labelWeight_;
};
