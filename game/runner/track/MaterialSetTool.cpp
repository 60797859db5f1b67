/*
 * Derives the texture's y scale once, in Awake, from the object's local z scale: with the
 * defaults, a z scale of 100 gives 100 / 50 * -3.84 = -7.68.
 */
#include "game/runner/track/MaterialSetTool.h"

#include "engine/reflect/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

void MaterialSetTool::Awake() {
    auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>();
    mesh = engine::Ref<engine::MeshRenderer>(renderer);
    if (!renderer || targetScale == 0) return;
    renderer->SetTextureScale({targetOffset.x, transform()->localScale().z / targetScale * targetOffset.y});
}

POPTOWN_REFLECT(MaterialSetTool)
