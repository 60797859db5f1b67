#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/EnumTable.h"
#include "engine/reflect/ReflectDecl.h"
#include "engine/render/Camera.h"

namespace engine {

class Graphic;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
POPTOWN_ENUM(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)

// A layer of widgets. Screen canvases cover the reference screen (1080 × 1920), scaled to fit
// the window; higher sorting orders draw, and take touches, on top. A nested canvas draws with its
// parent's order unless `overrideSorting`.
class Canvas : public Behaviour {
public:
    static constexpr float kReferenceWidth = 1080, kReferenceHeight = 1920;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    glm::vec2 referenceResolution{kReferenceWidth, kReferenceHeight};
    Ref<Camera> worldCamera; // screen-space-camera and world-space canvases
    float planeDistance = 100;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The order this canvas draws with (its own when root or overriding, else its parent canvas's).
    int effectiveSortingOrder() const;
    // Window pixels per canvas pixel for a window of w × h (fit inside, letterboxed).
    static float ScaleFactor(float windowWidth, float windowHeight);

    // Canvases that draw as their own layer (roots and overriding ones), enabled and active,
    // bottom first: by sorting order, then in the order they were enabled.
    static std::vector<Canvas*> Layers();
    // This layer's graphics in drawing order (parents before children, siblings in order),
    // without those of nested layers. Only active, enabled graphics.
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    bool drawsAsLayer() const { return isRootCanvas() || overrideSorting; }

    void OnEnable() override;
    void OnDisable() override;

    POPTOWN_COMPONENT_DECL(Canvas, Behaviour, renderMode, sortingOrder, overrideSorting, referenceResolution, worldCamera,
                      planeDistance)
};

} // namespace engine
