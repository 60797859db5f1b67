#pragma once
#include "engine/reflect/EnumTable.h"

// NONE is the current scene before the first load.
enum class ESCENEINDEX : int { NONE = 0, START = 1, BATTLE = 2, HOME = 3 };
POPTOWN_ENUM(ESCENEINDEX, NONE, START, BATTLE, HOME)
