#pragma once
#include "game/core/Singleton.h"

// Asks the host's vibration class to vibrate, and holds the cool-down flag between two vibrations.
class PlatformFuncMgr : public Singleton<PlatformFuncMgr> {
public:
    bool isVibration = false; // true from a request until MonoFuncMgr's cool-down clears it

    // `intensity` in seconds; the host gets whole milliseconds.
    void SetVibrator(float intensity);

private:
    bool m_warnedNoVibrator = false; // say once that the host cannot vibrate
};
