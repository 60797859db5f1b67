/*
 * Passes the object's camera to the camera manager once, at Start; with neither a camera nor a
 * manager nothing happens.
 */
#include "game/ui/ComSetUICamera.h"

#include "engine/reflect/Reflect.h"
#include "game/ui/CameraMgr.h"

void ComSetUICamera::Start() {
    if (!cam) cam = GetComponent<engine::Camera>();
    if (!cam) return;
    if (auto* mgr = CameraMgr::Instance.get()) mgr->SetUICamera(cam.get());
}

POPTOWN_REFLECT(ComSetUICamera)
