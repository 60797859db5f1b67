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
#include "game/ui/CloseWindowAfterTime.h"
#include "game/ui/ComSetUICamera.h"
#include "game/ui/ConfigUI.h"
#include "game/ui/SceneMgr.h"
#include "game/ui/UIBaseWindowViewModel.h"
#include "game/ui/UIHome.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIMain.h"
#include "game/ui/UITransPlayer.h"
#include "game/ui/UITranslateScene.h"

void RegisterGameComponents() {
    using engine::ComponentRegistry;
    GaussianBlurRenderPassFeature::RegisterType();
    ComponentRegistry::Register<RenderFeatureMgr>();
    ComponentRegistry::Register<GameEntry>();
    ComponentRegistry::Register<CameraMgr>();
    ComponentRegistry::Register<SceneMgr>();
    ComponentRegistry::Register<ComSetUICamera>();
    ComponentRegistry::Register<CloseWindowAfterTime>();
    ComponentRegistry::Register<UIBaseWindowViewModel>();
    ComponentRegistry::Register<UILoading>();
    ComponentRegistry::Register<UITranslateScene>();
    ComponentRegistry::Register<UITransPlayer>();
    ComponentRegistry::Register<ConfigUI>();
    ComponentRegistry::Register<UIMain>();
    ComponentRegistry::Register<UIHome>();
    ComponentRegistry::Register<AudioMgr>();
    ComponentRegistry::Register<MonoFuncMgr>();
    ComponentRegistry::Register<SetLanguageValue>();
    ComponentRegistry::Register<Door>();
    ComponentRegistry::Register<Wall>();
}
