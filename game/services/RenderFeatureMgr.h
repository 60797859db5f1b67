#pragma once
#include "engine/reflect/ReflectDecl.h"
#include "engine/render/RenderPipeline.h"
#include "game/core/MonoSingleton.h"

// Switches the background blur of the settlement on and off.
class RenderFeatureMgr : public MonoSingleton<RenderFeatureMgr> {
public:
    // The forward renderer's configuration (the run's, unless set).
    engine::ForwardRendererData* renderData = nullptr;

    void Awake() override;
    void SetBlurState(bool active);

    POPTOWN_COMPONENT_DECL(RenderFeatureMgr, MonoSingleton<RenderFeatureMgr>)
};
