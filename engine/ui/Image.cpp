#include "engine/ui/Image.h"

#include "engine/reflect/Reflect.h"

namespace engine {

POPTOWN_REFLECT(Image)

} // namespace engine
