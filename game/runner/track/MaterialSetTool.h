/*
 * Declares a component whose two reflected numbers set how a texture repeats over its object.
 */
#pragma once
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"

#include "engine/render/MeshRenderer.h"

// Tiles its object's texture to the object's length once.
class MaterialSetTool : public engine::Behaviour {
public:
    engine::Ref<engine::MeshRenderer> mesh;
    // The local z scale at which the y scale equals targetOffset.y; 0 turns the tiling off.
    float targetScale = 50;
    glm::vec2 targetOffset{1, -3.84f};

    void Awake() override;

    POPTOWN_COMPONENT_DECL(MaterialSetTool, engine::Behaviour, targetScale, targetOffset)
};
