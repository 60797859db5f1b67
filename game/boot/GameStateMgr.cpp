/*
 * Moves start-up from state to state and tells listeners of each change. No method checks the
 * state it leaves, so the order rests on the caller, GameEntry::StartGameIE.
 */
#include "game/boot/GameStateMgr.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/assets/DownloadMgr.h"
#include "game/player/PlayerSystem.h"
#include "game/save/PlayerData.h"
#include "game/ui/SceneMgr.h"

void GameStateMgr::Init() {
    Singleton<GameStateMgr>::Init();
    engine::Application::targetFrameRate = 60;
    engine::Screen::orientation = engine::ScreenOrientation::Portrait;
    engine::Screen::autorotateToPortrait = true;
    engine::Screen::autorotateToPortraitUpsideDown = false;
    engine::Screen::autorotateToLandscapeLeft = false;
    engine::Screen::autorotateToLandscapeRight = false;
}

// The state is stored before the event is raised, so a listener that asks GameState() gets the new
// one.
void GameStateMgr::SetState(EGAMESTATE s) {
    gameState = s;
    onGameStateChange(s);
}

void GameStateMgr::OnEnterGame() {
    engine::Log::Info("Enter Game");
    SetState(EGAMESTATE::INIT);
}

// Takes two steps: DOWNLOADING lasts until the update routine ends, then INITFINISH follows
// without the caller's help.
engine::Routine GameStateMgr::CheckDownload() {
    engine::Log::Info("Check download");
    SetState(EGAMESTATE::DOWNLOADING);
    co_await DownloadMgr::CheckHotUpdate();
    OnDownloadFinish();
}

void GameStateMgr::OnDownloadFinish() { SetState(EGAMESTATE::INITFINISH); }
void GameStateMgr::OnInitFinish() { SetState(EGAMESTATE::START); }

void GameStateMgr::StartGame() {
    SetState(EGAMESTATE::INGAME);
    // Set before the battle scene is requested, but after INGAME was raised: listeners of that
    // change still see the earlier level.
    PlayerSystem::Instance().curLevel.levelID = PlayerData::Instance().nMaxLevelID;
    if (auto* mgr = SceneMgr::Instance.get())
        mgr->LoadScene(ESCENEINDEX::BATTLE);
    else
        engine::Log::Error("StartGame: no scene manager");
}
