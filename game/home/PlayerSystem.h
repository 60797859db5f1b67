#pragma once
#include "game/core/Singleton.h"
#include "game/runner/LevelSystem.h"

// Stand-in until the player hub lands: the level to play and the settings switches.
class PlayerSystem : public Singleton<PlayerSystem> {
public:
    LevelSystem::LevelData curLevel;
    bool canVibra = true;
    bool canMusic = true;
    bool canSound = true;
    // Added for the building and skin unlocks; the real hub applies the setting and the cool-down.
    void MakePhoneVibra(float seconds) { (void)seconds; }
};
