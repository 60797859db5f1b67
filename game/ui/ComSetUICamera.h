#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/ReflectDecl.h"
#include "engine/render/Camera.h"

// Registers its camera (or the camera on its own object) as the user-interface camera.
class ComSetUICamera : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> cam;

    void Start() override;

    POPTOWN_COMPONENT_DECL(ComSetUICamera, engine::Behaviour, cam)
};
