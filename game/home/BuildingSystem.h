#pragma once
#include "game/core/Singleton.h"

// Stand-in until the building registry lands.
class BuildingSystem : public Singleton<BuildingSystem> {
public:
    void Init() override {}
};
