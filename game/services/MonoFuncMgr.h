#pragma once
#include "engine/reflect/Reflect.h"
#include "game/core/MonoSingleton.h"

// Stand-in until the vibration timer lands.
class MonoFuncMgr : public MonoSingleton<MonoFuncMgr> {
public:
    POPTOWN_COMPONENT(MonoFuncMgr, MonoSingleton<MonoFuncMgr>)
};
