#pragma once
#include "game/core/Singleton.h"

// Stand-in until the saved player record lands: a fresh record, never saved.
class PlayerData : public Singleton<PlayerData> {
public:
    int curMoney = 0;
    int curSkinID = 1;
    int nMaxLevelID = 1;
    void Init() override {}
};
