#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"

namespace engine {
class GameObject;
}

// A stack of coins laid out on a grid under `root`: columns along x, rows toward -z, layers upward.
class TroopMatrix : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> root;
    glm::vec3 offset{1, 1, 1};
    int maxRow = 5;
    int maxCol = 5;
    std::vector<engine::Ref<engine::GameObject>> goList;
    glm::ivec3 pos{0, 0, 0}; // (column, layer, row) of the next coin

    void AddItem(engine::GameObject* coin, bool reScale);
    // The last coin added, taken off the list (it stays where it is); null when empty.
    engine::GameObject* RemoveItem();
    void ResetMtrix();
    void SetMatrix(std::vector<engine::Ref<engine::GameObject>> list);

    int Count() const { return static_cast<int>(goList.size()); }
    glm::vec3 CellPosition(int column, int layer, int row) const {
        return {offset.x * static_cast<float>(column), offset.y * static_cast<float>(layer),
                -offset.z * static_cast<float>(row)};
    }

    POPTOWN_COMPONENT_DECL(TroopMatrix, engine::Behaviour, root, offset, maxRow, maxCol)

private:
    engine::Transform* RootTransform();
};
