/*
 * Switches instances off as they enter the pool and hands the live ones back to ResourceMgr when
 * an address's pool is cleared.
 */
#include "game/assets/CommonObjectPool.h"

#include "game/assets/ResourceMgr.h"

void CommonObjectPool::PushOneIn(const std::string& address, engine::GameObject* instance) {
    if (instance) instance->SetActive(false);
    ObjectPool::PushOneIn(address, instance);
}

void CommonObjectPool::ClearOnePool(const std::string& address) {
    auto it = objects.find(address);
    if (it == objects.end()) return;
    while (!it->second.empty()) {
        engine::GameObject* go = it->second.top();
        it->second.pop();
        if (go && go->IsAlive()) ResourceMgr::Instance().ReleaseInstanceObject(go);
    }
    // Drops the emptied stack along with its address key.
    objects.erase(it);
}
