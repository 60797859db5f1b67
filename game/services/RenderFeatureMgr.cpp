/*
 * Finds the first blur feature in the renderer's list and sets its active state; Awake falls back
 * to the current renderer data when none was set, then starts with the blur off.
 */
#include "game/services/RenderFeatureMgr.h"

#include "engine/reflect/Reflect.h"
#include "game/services/GaussianBlurRenderPassFeature.h"

void RenderFeatureMgr::Awake() {
    MonoSingleton<RenderFeatureMgr>::Awake();
    if (!renderData) renderData = &engine::ForwardRendererData::Current();
    SetBlurState(false);
}

void RenderFeatureMgr::SetBlurState(bool active) {
    if (!renderData) return;
    for (auto& f : renderData->rendererFeatures)
        if (dynamic_cast<GaussianBlurRenderPassFeature*>(f.get())) {
            f->SetActive(active);
            return;
        }
}

POPTOWN_REFLECT(RenderFeatureMgr)
