/*
 * Tells the engine's ComponentRegistry about the game's component classes, from scene and level
 * pieces to windows, in one straight run of calls. Each class is handed over as a template
 * argument, so the set is fixed at compile time and nothing here depends on settings or saved
 * data. A new component needs two edits: its header among the includes and its own Register line
 * in the function. Leaving out the second still compiles, and the class is then simply not
 * registered from here.
 */
#include "game/core/RegisterGameComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "game/services/GaussianBlurRenderPassFeature.h"
#include "game/services/RenderFeatureMgr.h"
#include "game/core/GameEntry.h"
#include "game/runner/Door.h"
#include "game/runner/LevelSystem.h"
#include "game/runner/Control.h"
#include "game/runner/SetCamera.h"
#include "game/runner/CameraFollow.h"
#include "game/runner/HurtObstacle.h"
#include "game/runner/Cliff.h"
#include "game/runner/SmallPopcorn.h"
#include "game/runner/Spikes.h"
#include "game/runner/fork.h"
#include "game/runner/Air_UpDown.h"
#include "game/runner/Stick_R.h"
#include "game/runner/Cliff_Plane.h"
#include "game/runner/Pulsation.h"
#include "game/runner/TeachingTrigger.h"
#include "game/runner/JumpTeaching.h"
#include "game/runner/ActorTeaching.h"
#include "game/runner/OffJump.h"
#include "game/runner/CharacterModel.h"
#include "game/runner/MainCharacterModel.h"
#include "game/runner/SocreTipsFX.h"
#include "game/runner/SetScoreByAbility.h"
#include "game/runner/SetPlayerControl.h"
#include "game/runner/EffectModel.h"
#include "game/runner/TweeScale.h"
#include "game/runner/UIRotateForCamera.h"
#include "game/runner/MaterialSetTool.h"
#include "game/runner/End.h"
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
#include "game/runner/GoUp.h"
#include "game/runner/BattleEndTimeLine.h"
#include "game/runner/BeattlEndPerform.h"
#include "game/runner/Settlement.h"
#include "game/runner/SetArrow.h"
#include "game/ui/BattleUI.h"
#include "game/ui/DeadUI.h"
#include "game/ui/Progress.h"
#include "game/ui/ProgressMask.h"
#include "game/ui/CopyText.h"
#include "game/ui/DevHelper.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIMain.h"
#include "game/ui/UITransPlayer.h"
#include "game/ui/UITranslateScene.h"
#include "game/guide/UIGuide.h"
#include "game/guide/UIPictureTip.h"
#include "game/home/EnterHome.h"
#include "game/home/EnterHomeReaction.h"
#include "game/home/NextLevel.h"
#include "game/home/TransStationModel.h"
#include "game/home/BuildingUnlockShow.h"

// Has to run before anything looks up one of these classes in the registry. There is no branch or
// early return, so one call goes through the whole list.
void RegisterGameComponents() {
    using engine::ComponentRegistry;
    // This one goes through its own static RegisterType and not through the registry template used
    // for the others, so a change to ComponentRegistry::Register does not by itself reach it.
    GaussianBlurRenderPassFeature::RegisterType();
    // From here on the class is the only thing passed, with no name or id beside it. Renaming a
    // class therefore breaks the build here until its line is changed as well.
    ComponentRegistry::Register<RenderFeatureMgr>();
    ComponentRegistry::Register<GameEntry>();
    ComponentRegistry::Register<CameraMgr>();
    ComponentRegistry::Register<SceneMgr>();
    ComponentRegistry::Register<ComSetUICamera>();
    ComponentRegistry::Register<CloseWindowAfterTime>();
    // The window base class is registered as a type of its own, next to the windows. UIGuide,
    // further down, derives from it.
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
    // RunnerBot picks its way between these: its row of nearest gates is a list of Door pointers
    // with their labels.
    ComponentRegistry::Register<Door>();
    ComponentRegistry::Register<Wall>();
    ComponentRegistry::Register<LevelSystem>();
    ComponentRegistry::Register<Control>();
    ComponentRegistry::Register<SetCamera>();
    ComponentRegistry::Register<CameraFollow>();
    ComponentRegistry::Register<HurtObstacle>();
    ComponentRegistry::Register<Cliff>();
    ComponentRegistry::Register<SmallPopcorn>();
    ComponentRegistry::Register<Spikes>();
    // The word class is needed: POSIX systems declare a function fork() in unistd.h, and where
    // that header is included the function hides a class of the same name. A plain fork would then
    // name the function, which is no type argument, and the line would not compile.
    ComponentRegistry::Register<class fork>();
    ComponentRegistry::Register<Air_UpDown>();
    ComponentRegistry::Register<Stick_R>();
    ComponentRegistry::Register<Cliff_Plane>();
    ComponentRegistry::Register<Pulsation>();
    ComponentRegistry::Register<TeachingTrigger>();
    ComponentRegistry::Register<JumpTeaching>();
    ComponentRegistry::Register<ActorTeaching>();
    ComponentRegistry::Register<OffJump>();
    ComponentRegistry::Register<CharacterModel>();
    ComponentRegistry::Register<MainCharacterModel>();
    // The spelling is the class's own, as with BeattlEndPerform below, and has to stay the same in
    // the header, the include and this line.
    ComponentRegistry::Register<SocreTipsFX>();
    ComponentRegistry::Register<SetScoreByAbility>();
    ComponentRegistry::Register<SetPlayerControl>();
    ComponentRegistry::Register<EffectModel>();
    ComponentRegistry::Register<TweeScale>();
    ComponentRegistry::Register<UIRotateForCamera>();
    ComponentRegistry::Register<MaterialSetTool>();
    ComponentRegistry::Register<End>();
    ComponentRegistry::Register<GoUp>();
    ComponentRegistry::Register<BattleEndTimeLine>();
    ComponentRegistry::Register<BeattlEndPerform>();
    ComponentRegistry::Register<Settlement>();
    ComponentRegistry::Register<SetArrow>();
    ComponentRegistry::Register<BattleUI>();
    ComponentRegistry::Register<DeadUI>();
    ComponentRegistry::Register<Progress>();
    ComponentRegistry::Register<ProgressMask>();
    ComponentRegistry::Register<CopyText>();
    // Registered like the rest, with no preprocessor condition around it, so it is part of each
    // build that contains this function.
    ComponentRegistry::Register<DevHelper>();
    // Travel, arrival and guides.
    ComponentRegistry::Register<UIGuide>();
    // PictureGuideModel opens its window by index and then casts it to this class; if the window
    // is of another type the cast gives null and the pictures are not handed over. UIGuide is
    // reached the same way by OpenGuideWindow.
    ComponentRegistry::Register<UIPictureTip>();
    ComponentRegistry::Register<EnterHome>();
    ComponentRegistry::Register<EnterHomeReaction>();
    ComponentRegistry::Register<NextLevel>();
    ComponentRegistry::Register<TransStationModel>();
    ComponentRegistry::Register<BuildingUnlockShow>();
}
