#pragma once
#include "game/core/Singleton.h"

// Stand-in until the host bridge lands.
class SDKMgr : public Singleton<SDKMgr> {
public:
    bool initialised = false;
    void Init() override { initialised = true; }
};
