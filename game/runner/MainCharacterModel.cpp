#include "game/runner/MainCharacterModel.h"

#include "game/home/PlayerSystem.h"

// The effect cache goes with the character it was shown on.
void MainCharacterModel::OnDestroy() {
    if (PlayerSystem::Exists()) PlayerSystem::Instance().ClearEffects();
}
