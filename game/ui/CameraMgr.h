#pragma once
#include "engine/reflect/Reflect.h"
#include "game/core/MonoSingleton.h"

// Stand-in until the camera manager lands.
class CameraMgr : public MonoSingleton<CameraMgr> {
public:
    POPTOWN_COMPONENT(CameraMgr, MonoSingleton<CameraMgr>)
};
