#pragma once
#include "engine/reflect/EnumTable.h"

// Why a run ended, as the failed window tells it: the popcorn ran out on a gate, a heavier rival took
// it all, or the character fell off a cliff. (Obstacles take 30 %, which never empties the bucket.)
enum class EDEATHCAUSE { NOPOPCORN, RIVAL, CLIFF };
POPTOWN_ENUM(EDEATHCAUSE, NOPOPCORN, RIVAL, CLIFF)
