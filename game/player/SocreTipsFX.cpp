#include "game/player/SocreTipsFX.h"

#include "engine/reflect/Reflect.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "game/assets/ResourceMgr.h"

void SocreTipsFX::OnEnable() { StartCoroutine(ReleaseLater()); }

engine::Routine SocreTipsFX::ReleaseLater() {
    co_await engine::WaitForSeconds{time};
    ReleaseSelf();
}

// Released once: by its timer, or when it goes with its parent.
void SocreTipsFX::ReleaseSelf() {
    if (engine::AssetDatabase::IsInstance(gameObject())) ResourceMgr::Instance().ReleaseInstanceObject(gameObject());
}

void SocreTipsFX::OnDestroy() { ReleaseSelf(); }

POPTOWN_REFLECT(SocreTipsFX)
