#pragma once
#include <cstdint>

#include "engine/reflect/EnumTable.h"

// Ordered: the loading window treats anything above DOWNLOADING as initialisation finished.
enum class EGAMESTATE : int32_t {
    NONE = 0,
    INIT = 1,
    CheckDOWNLOAD = 2,
    DOWNLOADING = 3,
    INITFINISH = 4,
    START = 5,
    INGAME = 6,
};
POPTOWN_ENUM(EGAMESTATE, NONE, INIT, CheckDOWNLOAD, DOWNLOADING, INITFINISH, START, INGAME)
