#include "game/ui/CameraMgr.h"

#include "engine/reflect/Reflect.h"
#include <algorithm>

void CameraMgr::AddToMainCameraStack(engine::Camera* cam) {
    if (!cam) return;
    // An overlay keeps what the cameras before it drew.
    cam->clearColor = false;
    mainCameraStack.emplace_back(cam);
}

void CameraMgr::RemoveFromMainCameraStack(engine::Camera* cam) {
    std::erase_if(mainCameraStack, [cam](const engine::Ref<engine::Camera>& c) { return !c || c.get() == cam; });
}

POPTOWN_REFLECT(CameraMgr)
