/*
 * Expands the reflection macro for SpriteMask, whose methods are inline.
 */
#include "engine/ui/SpriteMask.h"

#include "engine/reflect/Reflect.h"

namespace engine {

POPTOWN_REFLECT(SpriteMask)

} // namespace engine
