#pragma once
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"

namespace engine {
class GameObject;
}

// The character template's anchors: where the pile, the effects and the skin's model sit.
class MainCharacterModel : public engine::Behaviour {
public:
    glm::vec3 offset{0, 0, 0};
    engine::Ref<engine::GameObject> bucketRoot, effectRoot, skin;

    void OnDestroy() override;

    POPTOWN_COMPONENT_DECL(MainCharacterModel, engine::Behaviour, offset, bucketRoot, effectRoot, skin)
};
