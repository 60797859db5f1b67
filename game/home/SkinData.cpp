/*
 * Tracks one skin's progress and unlocks it once the count reaches the cost; the constructor feeds
 * the saved count through the same path.
 */
#include "game/home/SkinData.h"

#include <algorithm>
#include <limits>

#include "game/player/PlayerSystem.h"
#include "game/ui/SceneMgr.h"

SkinData::SkinData(int id_, const Item* row, int cur) : id(id_), config(row) {
    CountChange(cur);
    type = static_cast<ESKINUNLOCKTYPE>(config->nType);
}

void SkinData::CountChange(int count) {
    if (unlock) return;
    // Summed in 64 bits so that it cannot overflow before the limit: 450 plus 100 at a cost of 500
    // gives 500 and unlocks.
    const int64_t sum = int64_t(mCurCount) + count;
    mCurCount = static_cast<int>(std::min<int64_t>(sum, config->nCost));
    onCurCountChange.Invoke();
    if (mCurCount >= config->nCost) SetUnlock();
}

void SkinData::SetUnlock() {
    auto* scene = SceneMgr::Instance.get();
    if (scene && scene->curSceneIndex() == ESCENEINDEX::HOME) PlayerSystem::Instance().MakePhoneVibra(0.5f);
    unlock = true;
    onUnlock.Invoke();
}
