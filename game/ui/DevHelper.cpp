#include "game/ui/DevHelper.h"
