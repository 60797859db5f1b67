#pragma once
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/core/EGAMESTATE.h"
#include "game/core/Singleton.h"

// The game-state machine of start-up: NONE -> INIT -> DOWNLOADING -> INITFINISH -> START -> INGAME.
class GameStateMgr : public Singleton<GameStateMgr> {
public:
    EGAMESTATE GameState() const { return gameState; }
    // Raised after each change with the new state.
    engine::Event<EGAMESTATE> onGameStateChange;

    void Init() override;
    void OnEnterGame();
    engine::Routine CheckDownload();
    void OnDownloadFinish();
    void OnInitFinish();
    void StartGame();

private:
    void SetState(EGAMESTATE s);
    EGAMESTATE gameState = EGAMESTATE::NONE;
};
