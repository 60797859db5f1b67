#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/reflect/ReflectDecl.h"
#include "engine/render/RenderedBehaviour.h"

namespace engine {

// A mask shaped by a picture's alpha: where the mask picture's alpha is above the cut-off, sprites
// that show inside masks show. Raising the cut-off over a picture whose alpha runs along it (a
// gradient) hides more and more of the masked sprite: a progress fill.
class SpriteMask : public RenderedBehaviour<SpriteMask> {
public:
    std::string sprite; // the mask picture (texture address)
    glm::vec2 size{1, 1};
    float alphaCutoff = 0.2f;

    void SetAlphaCutoff(float v) { alphaCutoff = v < 0 ? 0 : (v > 1 ? 1 : v); }
    // Whether a mask texel of this alpha lets masked sprites show.
    bool Covers(float maskAlpha) const { return maskAlpha > alphaCutoff; }

    POPTOWN_COMPONENT_DECL(SpriteMask, Behaviour, sprite, size, alphaCutoff, SetAlphaCutoff)
};

} // namespace engine
