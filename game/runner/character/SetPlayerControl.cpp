/*
 * Ties the level's flow to this object being switched on and off. Each direction checks the
 * level's state first, so a toggle in another state, or without a level, does nothing.
 */
#include "game/runner/character/SetPlayerControl.h"

#include "engine/reflect/Reflect.h"
#include "game/services/RenderFeatureMgr.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/player/PlayerSystem.h"
#include "game/runner/character/CharacterModel.h"
#include "game/runner/LevelSystem.h"
#include "game/ui/UIWindowMgr.h"

using ELS = LevelSystem::ELEVELSTATE;

void SetPlayerControl::SetControl() {
    LevelSystem* level = LevelSystem::Instance.get();
    if (!level || level->curState != ELS::GAMING) return;
    PlayerSystem& player = PlayerSystem::Instance();
    // A paused level keeps its input lock, yet the score label is still shown.
    if (!level->isPaused) player.canControl = true;
    if (player.charRoot)
        if (auto* model = player.charRoot->GetComponentInChildren<CharacterModel>(true)) model->ShowScoreLabel(true);
}

void SetPlayerControl::SetNoControl() {
    LevelSystem* level = LevelSystem::Instance.get();
    if (!level || level->curState != ELS::SUCCESS) return;
    auto& windows = UIWindowMgr::Instance();
    const int id = static_cast<int>(EWINDOWINDEX::SUCCESS);
    // The settlement can already be open, since BeattlEndPerform::Win opens it too; a second
    // opening is skipped here.
    if (std::find(windows.openedWindowList.begin(), windows.openedWindowList.end(), id) != windows.openedWindowList.end())
        return;
    windows.OpenUI(id, EWINDOWOPENMODE::NORMAL);
    if (auto* blur = RenderFeatureMgr::Instance.get()) blur->SetBlurState(true);
}

POPTOWN_REFLECT(SetPlayerControl)
