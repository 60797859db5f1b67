#pragma once
#include "game/core/Singleton.h"
#include "game/runner/LevelSystem.h"
#include "game/services/MonoFuncMgr.h"
#include "game/services/PlatformFuncMgr.h"

// Stand-in until the player hub lands: the level to play and the settings switches.
class PlayerSystem : public Singleton<PlayerSystem> {
public:
    LevelSystem::LevelData curLevel;
    bool canVibra = true;
    bool canMusic = true;
    bool canSound = true;
    // Added with the host bridge (its cool-down reads and clears it); the hub keeps it.
    bool isVibration = false;

    // Added with the host bridge so that vibration works before the hub lands; the hub keeps it.
    void MakePhoneVibra(float seconds) {
        if (!canVibra || isVibration) return;
        isVibration = true;
        if (auto* timer = MonoFuncMgr::Instance.get())
            timer->StartVibrationCooldown();
        else
            isVibration = false; // no timer to end the cool-down
        PlatformFuncMgr::Instance().SetVibrator(seconds);
    }
};
