#pragma once
#include "engine/reflect/EnumTable.h"

// The ability kinds; the values are the nType of the ability level table.
enum class EPLAYERABILITY : int {
    STOTRLIMIT = 1,
    HOMESPEED = 2,
    COINSPEED = 3,
    RESULTEXTRATIMES = 4,
    LEVELDEFAULTCOIN = 5,
};
POPTOWN_ENUM(EPLAYERABILITY, STOTRLIMIT, HOMESPEED, COINSPEED, RESULTEXTRATIMES, LEVELDEFAULTCOIN)
