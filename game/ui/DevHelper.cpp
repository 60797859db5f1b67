/*
 * Adds the component to the reflection system; its behaviour is all in the header.
 */
#include "game/ui/DevHelper.h"

#include "engine/reflect/Reflect.h"

POPTOWN_REFLECT(DevHelper)
