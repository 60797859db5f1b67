#pragma once
#include "game/core/Singleton.h"

// Asks the host's vibration class to vibrate.
class PlatformFuncMgr : public Singleton<PlatformFuncMgr> {
public:
    // `intensity` in seconds; the host gets whole milliseconds.
    void SetVibrator(float intensity);

private:
    bool m_warnedNoVibrator = false; // say once that the host cannot vibrate
};
