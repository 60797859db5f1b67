/*
 * Expands the reflection macro for SpriteRenderer's drawing settings.
 */
#include "engine/ui/SpriteRenderer.h"

#include "engine/reflect/Reflect.h"

namespace engine {

POPTOWN_REFLECT(SpriteRenderer)

} // namespace engine
