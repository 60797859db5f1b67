#include "game/player/MainCharacterModel.h"

#include "engine/reflect/Reflect.h"
#include <algorithm>

#include "game/player/PlayerSystem.h"

// The effect cache goes with the character it was shown on. When a newer character already took
// over (a skin change), only the effects that went with this one are forgotten.
void MainCharacterModel::OnDestroy() {
    if (!PlayerSystem::Exists()) return;
    PlayerSystem& p = PlayerSystem::Instance();
    if (!p.effectRoot || p.effectRoot.get() == effectRoot.get()) {
        p.ClearEffects();
        return;
    }
    for (auto it = p.effectDic.begin(); it != p.effectDic.end();) {
        if (it->second && !it->second->destroyQueued()) {
            ++it;
            continue;
        }
        std::erase(p.effetPathList, it->first);
        it = p.effectDic.erase(it);
    }
}

POPTOWN_REFLECT(MainCharacterModel)
