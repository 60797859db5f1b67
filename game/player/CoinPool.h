#pragma once
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// Coins that landed wait here, hidden, to be the next coin made: building a coin from its prefab
// and destroying it on landing was a tenth of a home frame. A taken coin is as a new one: at the
// prefab's place under `parent`, at rest, shown. Coins that went with their scene are passed over.
class CoinPool {
public:
    static CoinPool& Instance();

    engine::GameObject* Take(engine::Transform* parent);
    // `coin` is a landed coin of the money prefab; it is hidden until taken again.
    void Give(engine::GameObject* coin);
    size_t Waiting() const { return waiting_.size(); }

private:
    std::vector<engine::Ref<engine::GameObject>> waiting_;
};
