/*
 * Registers the window for reflection; its behaviour comes from the base class.
 */
#include "game/ui/UITransPlayer.h"

#include "engine/reflect/Reflect.h"

POPTOWN_REFLECT(UITransPlayer)
