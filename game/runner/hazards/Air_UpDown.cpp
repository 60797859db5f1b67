/*
 * Only registers the component; the bobbing itself is inherited from fork.
 */
#include "game/runner/hazards/Air_UpDown.h"

#include "engine/reflect/Reflect.h"

POPTOWN_REFLECT(Air_UpDown)
