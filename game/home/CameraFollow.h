#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"

namespace engine {
class GameObject;
}

// The home camera: follows its target at an offset and performs the guides' camera moves.
class CameraFollow : public engine::Behaviour {
public:
    static constexpr float moveSeconds = 2;

    glm::vec3 offset{0, 5, 5};
    engine::Ref<engine::GameObject> target;
    glm::vec3 targetPos{0, 0, 0};
    bool isFollowing = true;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnGuideCameraMoveCallBack(const glm::vec3& position, bool isBack);

    POPTOWN_COMPONENT_DECL(CameraFollow, engine::Behaviour, offset, target, isFollowing)

private:
    uint64_t moveToken_ = 0;
};
