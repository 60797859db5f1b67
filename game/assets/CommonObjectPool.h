#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/ObjectPool.h"

// Template instances pooled by their template's address.
class CommonObjectPool : public ObjectPool<std::string, engine::GameObject*> {
public:
    void PushOneIn(const std::string& address, engine::GameObject* instance) override;
    void ClearOnePool(const std::string& address) override;
};
