#pragma once
#include "game/core/Singleton.h"

// Stand-in until the skin registry lands.
class SkinSystem : public Singleton<SkinSystem> {
public:
    void Init() override {}
};
