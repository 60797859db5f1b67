#include "game/runner/Air_UpDown.h"
