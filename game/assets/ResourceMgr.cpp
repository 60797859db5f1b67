#include "game/assets/ResourceMgr.h"

#include "engine/assets/AssetDatabase.h"

void ResourceMgr::ReleaseInstanceObject(engine::GameObject* instance) { engine::AssetDatabase::ReleaseInstance(instance); }
