#pragma once
#include <string>
#include <vector>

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
