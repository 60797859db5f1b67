#pragma once
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"

namespace engine {
class GameObject;
}

// Lowers a track piece's visible parts into the road once the character is past it, so a gate left
// standing beside the character does not fill the view as the camera goes through it. Only the
// children move: the piece's own trigger volume stays where it is.
class SinkWhenPassed : public engine::Behaviour {
public:
    float behind = 0.6f;   // units behind the character at which it starts
    float depth = 3.8f;    // how far its parts go down, enough to hide under the road
    float duration = 0.3f; // seconds

    void Update() override;
    bool sinking() const { return progress_ >= 0; }

    POPTOWN_COMPONENT_DECL(SinkWhenPassed, engine::Behaviour, behind, depth, duration)

private:
    float progress_ = -1; // 0..1 once started
    std::vector<std::pair<engine::Ref<engine::GameObject>, glm::vec3>> parts_;
};
