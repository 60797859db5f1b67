#pragma once
#include "game/core/Singleton.h"

namespace engine {
class GameObject;
}

// Stand-in until the asset door lands: only what the boot and the pools call.
class ResourceMgr : public Singleton<ResourceMgr> {
public:
    void InitializeAsync() {}
    void ReleaseInstanceObject(engine::GameObject* instance);
};
