/*
 * Stacks coins on a grid and takes them off again in reverse order. AddItem and RemoveItem step
 * the cursor pos forward and back along with goList, filling columns first, then rows, then
 * layers.
 */
#include "game/player/TroopMatrix.h"

#include "engine/reflect/Reflect.h"

#include <algorithm>

#include "engine/core/GameObject.h"

engine::Transform* TroopMatrix::RootTransform() { return root ? root->transform() : transform(); }

void TroopMatrix::AddItem(engine::GameObject* coin, bool reScale) {
    if (!coin) return;
    engine::Transform* t = coin->transform();
    t->SetParent(RootTransform(), false);
    if (reScale) t->SetLocalScale({1, 1, 1});
    t->SetLocalRotation(glm::quat(1, 0, 0, 0));
    t->SetLocalPosition(CellPosition(pos.x, pos.y, pos.z));
    goList.emplace_back(coin);
    const int cols = std::max(maxCol, 1), rows = std::max(maxRow, 1);
    if (++pos.x >= cols) {
        pos.x = 0;
        if (++pos.z >= rows) {
            pos.z = 0;
            ++pos.y;
        }
    }
}

engine::GameObject* TroopMatrix::RemoveItem() {
    if (goList.empty()) return nullptr;
    engine::GameObject* coin = goList.back().get();
    goList.pop_back();
    const int cols = std::max(maxCol, 1), rows = std::max(maxRow, 1);
    // Borrows like a subtraction: on a 5 by 5 grid (0, 1, 0) becomes (4, 0, 4), the cell of the
    // 25th coin.
    if (--pos.x < 0) {
        pos.x = cols - 1;
        if (--pos.z < 0) {
            pos.z = rows - 1;
            if (--pos.y < 0) pos = {0, 0, 0};
        }
    }
    return coin;
}

void TroopMatrix::ResetMtrix() {
    // Held to at least 1 so that the divisions below cannot divide by zero.
    const int cols = std::max(maxCol, 1), rows = std::max(maxRow, 1);
    for (size_t k = 0; k < goList.size(); ++k) {
        engine::GameObject* coin = goList[k].get();
        // Cells come from the index, so an empty entry leaves a gap.
        if (!coin) continue;
        const int i = static_cast<int>(k);
        // On a 5 by 5 grid index 32 is column 2, layer 1, row 1.
        coin->transform()->SetLocalPosition(CellPosition(i % cols, i / (cols * rows), (i / cols) % rows));
    }
}

void TroopMatrix::SetMatrix(std::vector<engine::Ref<engine::GameObject>> list) {
    goList = std::move(list);
    pos = {0, 0, 0};
    ResetMtrix();
}

POPTOWN_REFLECT(TroopMatrix)
