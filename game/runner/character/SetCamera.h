#pragma once
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"

namespace engine {
class GameObject;
}

// Keeps the runner camera behind the character: its height and distance fully, its sideways motion at 60 %.
class SetCamera : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> startpoint;
    glm::vec3 V{0, 0, 0};

    void OnEnable() override { SetCamera0(); }
    void FixedUpdate() override;
    void SetCamera0();

    POPTOWN_COMPONENT_DECL(SetCamera, engine::Behaviour, startpoint, SetCamera0)

private:
    engine::Transform* Target() const;
    bool captured_ = false; // the controller may join the start point after this wakes
};
