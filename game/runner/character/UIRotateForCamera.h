#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"

#include "engine/render/Camera.h"

// Turns its object every frame: facing the camera, facing the followed player, or spinning.
class UIRotateForCamera : public engine::Behaviour {
public:
    enum class State : int { Camera = 0, Player = 1, Itself = 2 };

    engine::Ref<engine::Camera> Camera;
    float speed = 0;
    State state = State::Itself;

    void Update() override;

    POPTOWN_COMPONENT_DECL(UIRotateForCamera, engine::Behaviour, Camera, speed, state)

private:
    void Face(const glm::vec3& from);
};

POPTOWN_ENUM(UIRotateForCamera::State, Camera, Player, Itself)
