#pragma once
#include <string>

#include "engine/reflect/Reflect.h"
#include "game/core/MonoSingleton.h"

// Stand-in until audio lands: keeps the two volumes (percentages).
class AudioMgr : public MonoSingleton<AudioMgr> {
public:
    int fxVolume = 100;
    int musicVolume = 100;
    void SetFxVolume(int volume) { fxVolume = volume; }
    void SetMusicVolume(int volume) { musicVolume = volume; }
    // Added for the skin change; the real manager plays the clip.
    void PlaySoundEffectOnce(const std::string& path, float volume, bool stopOld) {
        (void)path, (void)volume, (void)stopOld;
    }

    POPTOWN_COMPONENT(AudioMgr, MonoSingleton<AudioMgr>)
};
