#pragma once
#include "engine/reflect/Reflect.h"
#include "game/core/MonoSingleton.h"

// Stand-in until audio lands: keeps the two volumes (percentages).
class AudioMgr : public MonoSingleton<AudioMgr> {
public:
    int fxVolume = 100;
    int musicVolume = 100;
    void SetFxVolume(int volume) { fxVolume = volume; }
    void SetMusicVolume(int volume) { musicVolume = volume; }

    POPTOWN_COMPONENT(AudioMgr, MonoSingleton<AudioMgr>)
};
