#pragma once
#include "engine/reflect/EnumTable.h"

enum class ESCENEINDEX : int { START = 1, BATTLE = 2, HOME = 3 };
POPTOWN_ENUM(ESCENEINDEX, START, BATTLE, HOME)
