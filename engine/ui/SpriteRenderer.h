#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Color.h"
#include "engine/reflect/EnumTable.h"
#include "engine/reflect/ReflectDecl.h"
#include "engine/render/RenderedBehaviour.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced, Tiled };
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };
POPTOWN_ENUM(SpriteDrawMode, Simple, Sliced, Tiled)
POPTOWN_ENUM(SpriteMaskInteraction, None, VisibleInsideMask, VisibleOutsideMask)

// A flat picture in the world, `size` units wide and high, centred on its object and facing
// along its forward axis. Sprites draw after opaque meshes, by sorting order.
class SpriteRenderer : public RenderedBehaviour<SpriteRenderer> {
public:
    std::string sprite; // texture address
    Color color;
    glm::vec2 size{1, 1};
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    POPTOWN_COMPONENT_DECL(SpriteRenderer, Behaviour, sprite, color, size, drawMode, flipX, flipY, sortingOrder, maskInteraction)
};

} // namespace engine
