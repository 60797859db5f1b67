/*
 * On being enabled, multiplies the score by the end-of-level ability factor, through the level if
 * there is one, otherwise directly from the player's ability item.
 */
#include "game/runner/finish/SetScoreByAbility.h"

#include "engine/reflect/Reflect.h"
#include "game/save/AbilityModel.h"
#include "game/runner/LevelSystem.h"
#include "game/player/ScoreSystem.h"
#include "game/save/PlayerData.h"

void SetScoreByAbility::OnEnable() {
    if (LevelSystem* level = LevelSystem::Instance.get()) {
        level->ApplyAbilityFactor();
        return;
    }
    const auto* item = PlayerData::Instance().GetPlayerAbility(EPLAYERABILITY::RESULTEXTRATIMES).curItem();
    // nValue is in hundredths, so 150 multiplies the score by 1.5.
    if (item) ScoreSystem::Instance().DoMultiply(static_cast<float>(item->nValue) / 100.0f);
}

POPTOWN_REFLECT(SetScoreByAbility)
