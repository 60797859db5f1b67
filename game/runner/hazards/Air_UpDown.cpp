#include "game/runner/hazards/Air_UpDown.h"
