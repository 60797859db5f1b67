#include "game/runner/character/EffectModel.h"

#include "engine/reflect/Reflect.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "game/assets/ResourceMgr.h"

void EffectModel::SetFalse() { gameObject()->SetActive(false); }

void EffectModel::OnDestroy() {
    // Released once, whether its owner released it or it goes with its parent.
    if (engine::AssetDatabase::IsInstance(gameObject())) ResourceMgr::Instance().ReleaseInstanceObject(gameObject());
}

POPTOWN_REFLECT(EffectModel)
