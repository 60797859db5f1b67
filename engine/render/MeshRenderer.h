#pragma once
#include "engine/reflect/EnumTable.h"
#include "engine/reflect/ReflectDecl.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderedBehaviour.h"

namespace engine {

// A primitive mesh drawn with its own material at its object's world matrix. Unit-sized meshes
// (a cube of side 1, a plane of 10 × 10 like the usual editor plane); the transform scales them.
class MeshRenderer : public RenderedBehaviour<MeshRenderer> {
public:
    PrimitiveType mesh = PrimitiveType::Cube;
    Material material;
    bool castShadows = true;

    // This renderer's own material (changing it changes only this object).
    Material& GetMaterial() { return material; }
    void SetTextureScale(const glm::vec2& tiling) { material.mainTextureScale = tiling; }

    POPTOWN_COMPONENT_DECL(MeshRenderer, Behaviour, mesh, material, castShadows)
};

} // namespace engine
