#include "game/core/RegisterGameComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "game/services/GaussianBlurRenderPassFeature.h"
#include "game/services/RenderFeatureMgr.h"
#include "game/core/GameEntry.h"
#include "game/runner/Door.h"
#include "game/runner/Wall.h"
#include "game/services/AudioMgr.h"
#include "game/services/MonoFuncMgr.h"
#include "game/tables/SetLanguageValue.h"
#include "game/ui/CameraMgr.h"
#include "game/ui/SceneMgr.h"

void RegisterGameComponents() {
    using engine::ComponentRegistry;
    GaussianBlurRenderPassFeature::RegisterType();
    ComponentRegistry::Register<RenderFeatureMgr>();
    ComponentRegistry::Register<GameEntry>();
    ComponentRegistry::Register<CameraMgr>();
    ComponentRegistry::Register<SceneMgr>();
    ComponentRegistry::Register<AudioMgr>();
    ComponentRegistry::Register<MonoFuncMgr>();
    ComponentRegistry::Register<SetLanguageValue>();
    ComponentRegistry::Register<Door>();
    ComponentRegistry::Register<Wall>();
}
