/*
 * Asks PlayerSystem to move the home camera, then waits for its arrival event, which ends the
 * step.
 */
#include "game/guide/CameraMoveGuide.h"

#include "game/player/PlayerSystem.h"

CameraMoveGuide::~CameraMoveGuide() {
    // Exists is checked first, since the player system may already be gone at shutdown.
    if (completeToken_ && PlayerSystem::Exists()) PlayerSystem::Instance().onHomeCameraMoveComplete.Remove(completeToken_);
}

void CameraMoveGuide::StartGuide() {
    auto& player = PlayerSystem::Instance();
    player.MoveHomeCamera(camMovePos, false);
    completeToken_ = player.onHomeCameraMoveComplete.Add([this] { onGuideCameraMoveCompleteCallBack(); });
}

void CameraMoveGuide::FinishGuide() {
    m_finishTask = true;
    if (completeToken_) PlayerSystem::Instance().onHomeCameraMoveComplete.Remove(completeToken_);
    // A zero token keeps the destructor from removing the handler again.
    completeToken_ = 0;
}

void CameraMoveGuide::onGuideCameraMoveCompleteCallBack() { FinishGuide(); }
