#pragma once
#include "engine/reflect/EnumTable.h"

// The first unmet unlock condition of a building.
enum class EBUILDINGUNLOCKCONDITION : int {
    NOTRELATIVE = 0,
    NOTLEVEL = 1,
    NOTMONEY = 2,
    NOTAD = 3,
    SUCCESSFUL = 4,
};
POPTOWN_ENUM(EBUILDINGUNLOCKCONDITION, NOTRELATIVE, NOTLEVEL, NOTMONEY, NOTAD, SUCCESSFUL)
