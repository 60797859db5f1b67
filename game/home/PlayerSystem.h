#pragma once
#include <string>
#include <vector>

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

    // Added for the gates and the score tips: the real hub instantiates these on the character;
    // until then it only remembers what was asked for, in order.
    struct ShownEffect {
        std::string address;
        std::string text; // the tip text; empty for a plain effect
    };
    std::vector<ShownEffect> shownEffects;
    void LoadEffectPrefab(const std::string& address, bool follow) {
        (void)follow;
        shownEffects.push_back({address, {}});
    }
    void LoadScoreEffectPrefab(const std::string& address, const std::string& text, bool follow) {
        (void)follow;
        shownEffects.push_back({address, text});
    }
};
