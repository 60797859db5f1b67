#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"
#include "engine/render/Camera.h"
#include "game/core/MonoSingleton.h"

// Holds the user-interface camera that the window loader points new windows' canvases at.
class CameraMgr : public MonoSingleton<CameraMgr> {
public:
    engine::Ref<engine::Camera> uiCam;
    // Overlay cameras drawn after the main camera, in this order.
    std::vector<engine::Ref<engine::Camera>> mainCameraStack;

    void SetUICamera(engine::Camera* cam) { uiCam = cam; }
    engine::Camera* GetUICamera() const { return uiCam.get(); }
    void AddToMainCameraStack(engine::Camera* cam);
    void RemoveFromMainCameraStack(engine::Camera* cam);

    POPTOWN_COMPONENT_DECL(CameraMgr, MonoSingleton<CameraMgr>, uiCam)
};
