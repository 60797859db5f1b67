/*
 * Builds MeshRenderer's type info here, keeping the field codecs out of its header.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/reflect/Reflect.h"

namespace engine {

POPTOWN_REFLECT(MeshRenderer)

} // namespace engine
