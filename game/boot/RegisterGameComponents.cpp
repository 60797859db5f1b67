/*
 * Hands the game's component classes to the engine's registry, one line per class, so that scenes
 * and prefabs can name them. Most lines are the same template call; the blur feature and the guide
 * window also go through registration functions of their own. GameBoot::Register runs this between
 * the engine's components and the asset loaders, and Boot builds the entry scene only afterwards.
 * The function keeps no state and makes no choices: the list itself is all there is to maintain.
 */
#include "game/boot/RegisterGameComponents.h"

#include "engine/reflect/ComponentRegistry.h"
#include "game/arrival/EnterHome.h"
#include "game/arrival/EnterHomeReaction.h"
#include "game/boot/GameEntry.h"
#include "game/boot/UILoading.h"
#include "game/guide/UIGuide.h"
#include "game/guide/UIPictureTip.h"
#include "game/home/BuildingModel.h"
#include "game/home/BuildingUnlockShow.h"
#include "game/home/CameraFollow.h"
#include "game/home/MakeMoneyBuild.h"
#include "game/home/NextLevel.h"
#include "game/home/PopcornMachine.h"
#include "game/home/RandomCoinAreaMgr.h"
#include "game/home/RandomCoinAreaModel.h"
#include "game/home/TransStationModel.h"
#include "game/home/UnlockBuildingArea.h"
#include "game/home/UnlockSkinAreaModel.h"
#include "game/home/UpgradeAreaModel.h"
#include "game/player/MainCharacterModel.h"
#include "game/player/MoneyModel.h"
#include "game/player/SocreTipsFX.h"
#include "game/player/TroopMatrix.h"
#include "game/runner/LevelSystem.h"
#include "game/runner/character/CharacterModel.h"
#include "game/runner/character/Control.h"
#include "game/runner/character/EffectModel.h"
#include "game/runner/character/SetCamera.h"
#include "game/runner/character/SetPlayerControl.h"
#include "game/runner/character/TweeScale.h"
#include "game/runner/character/UIRotateForCamera.h"
#include "game/runner/finish/BattleEndTimeLine.h"
#include "game/runner/finish/BeattlEndPerform.h"
#include "game/runner/finish/End.h"
#include "game/runner/finish/GoUp.h"
#include "game/runner/finish/SetArrow.h"
#include "game/runner/finish/SetScoreByAbility.h"
#include "game/runner/finish/Settlement.h"
#include "game/runner/hazards/Air_UpDown.h"
#include "game/runner/hazards/Cliff.h"
#include "game/runner/hazards/Cliff_Plane.h"
#include "game/runner/hazards/HurtObstacle.h"
#include "game/runner/hazards/Pulsation.h"
#include "game/runner/hazards/Spikes.h"
#include "game/runner/hazards/Stick_R.h"
#include "game/runner/hazards/fork.h"
#include "game/runner/teaching/ActorTeaching.h"
#include "game/runner/teaching/JumpTeaching.h"
#include "game/runner/teaching/OffJump.h"
#include "game/runner/teaching/TeachingTrigger.h"
#include "game/runner/track/Door.h"
#include "game/runner/track/MaterialSetTool.h"
#include "game/runner/track/SinkWhenPassed.h"
#include "game/runner/track/SmallPopcorn.h"
#include "game/runner/track/Wall.h"
#include "game/services/AudioMgr.h"
#include "game/services/GaussianBlurRenderPassFeature.h"
#include "game/services/MonoFuncMgr.h"
#include "game/services/RenderFeatureMgr.h"
#include "game/tables/SetLanguageValue.h"
#include "game/ui/CameraMgr.h"
#include "game/ui/CloseWindowAfterTime.h"
#include "game/ui/ComSetUICamera.h"
#include "game/ui/CopyText.h"
#include "game/ui/DevHelper.h"
#include "game/ui/Progress.h"
#include "game/ui/ProgressMask.h"
#include "game/ui/SceneMgr.h"
#include "game/ui/UIBaseWindowViewModel.h"
#include "game/ui/UICelebration.h"
#include "game/ui/UITransPlayer.h"
#include "game/ui/UITranslateScene.h"
#include "game/windows/BattleUI.h"
#include "game/windows/ConfigUI.h"
#include "game/windows/DeadUI.h"
#include "game/windows/UIHome.h"
#include "game/windows/UIMain.h"

// A new component needs its header included above, since the template call needs the complete
// class, and a line of its own here. Nothing checks the list for gaps: a forgotten class still
// compiles and links, and the omission can only show once content names it. GameBoot::Register may
// run more than once in a process, so whatever is added here has to bear being repeated.
void RegisterGameComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<BuildingModel>();
    ComponentRegistry::Register<MakeMoneyBuild>();
    ComponentRegistry::Register<MoneyModel>();
    ComponentRegistry::Register<PopcornMachine>();
    ComponentRegistry::Register<RandomCoinAreaMgr>();
    ComponentRegistry::Register<RandomCoinAreaModel>();
    ComponentRegistry::Register<TroopMatrix>();
    ComponentRegistry::Register<UnlockBuildingArea>();
    ComponentRegistry::Register<UnlockSkinAreaModel>();
    ComponentRegistry::Register<UpgradeAreaModel>();
    // Goes through the class's own function instead of the registry template, because this is a
    // feature of the render pipeline and not a component on an object. Boot loads the renderer's
    // feature settings right after registration, so this has to stay in the part that runs before
    // that.
    GaussianBlurRenderPassFeature::RegisterType();
    ComponentRegistry::Register<RenderFeatureMgr>();
    // The entry scene is built from content and GameEntry is the behaviour that starts the game
    // from it. Without this line that scene could not supply it, so neither the loading window nor
    // the state sequence would begin.
    ComponentRegistry::Register<GameEntry>();
    // Being listed puts no manager into the scene. GameEntry::Awake adds CameraMgr, SceneMgr,
    // AudioMgr and MonoFuncMgr to its own object in code; the lines here are for content that
    // names these types.
    ComponentRegistry::Register<CameraMgr>();
    ComponentRegistry::Register<SceneMgr>();
    ComponentRegistry::Register<ComSetUICamera>();
    ComponentRegistry::Register<CloseWindowAfterTime>();
    // Registering the base does not stand in for the classes derived from it: UILoading names this
    // class as its base in its component declaration and still has its own line, and so must a new
    // window.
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
    ComponentRegistry::Register<SinkWhenPassed>();
    ComponentRegistry::Register<LevelSystem>();
    ComponentRegistry::Register<Control>();
    ComponentRegistry::Register<SetCamera>();
    ComponentRegistry::Register<CameraFollow>();
    ComponentRegistry::Register<HurtObstacle>();
    ComponentRegistry::Register<Cliff>();
    ComponentRegistry::Register<SmallPopcorn>();
    ComponentRegistry::Register<Spikes>();
    // The class keyword is needed here. POSIX systems declare a global function fork, and in C++ a
    // function hides a class of the same name in the same scope, so plain fork could name the
    // function, which is no type argument. Written this way, the lookup ignores functions and
    // finds the class.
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
    // The spelling is that of the class itself, as with TweeScale and BeattlEndPerform below.
    // Content names component types, so correcting such a name in code alone could part the class
    // from the content that uses it.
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
    ComponentRegistry::Register<UICelebration>();
    ComponentRegistry::Register<DevHelper>();
    // Travel, arrival and guides.
    ComponentRegistry::Register<UIGuide>();
    // A second step that the registry call above does not cover: leaving it out would still
    // register the component but skip the hub. Like the rest of the list it runs again when
    // GameBoot::Register is repeated.
    UIGuide::RegisterWithHub();
    ComponentRegistry::Register<UIPictureTip>();
    ComponentRegistry::Register<EnterHome>();
    ComponentRegistry::Register<EnterHomeReaction>();
    ComponentRegistry::Register<NextLevel>();
    ComponentRegistry::Register<TransStationModel>();
    ComponentRegistry::Register<BuildingUnlockShow>();
}
