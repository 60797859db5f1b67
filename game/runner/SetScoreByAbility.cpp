/*
 * Scales the score by the RESULTEXTRATIMES value when enabled, through the running level, which
 * does so once per level, or directly when there is no level.
 */
#include "game/runner/SetScoreByAbility.h"

#include "game/home/AbilityModel.h"
#include "game/runner/LevelSystem.h"
#include "game/runner/ScoreSystem.h"
#include "game/save/PlayerData.h"

void SetScoreByAbility::OnEnable() {
    if (LevelSystem* level = LevelSystem::Instance.get()) {
        level->ApplyAbilityFactor();
        return;
    }
    const auto* item = PlayerData::Instance().GetPlayerAbility(EPLAYERABILITY::RESULTEXTRATIMES).curItem();
    if (item) ScoreSystem::Instance().DoMultiply(static_cast<float>(item->nValue) / 100.0f);
}
