#include "game/services/MonoFuncMgr.h"

#include "engine/core/Time.h"
#include "game/player/PlayerSystem.h"

void MonoFuncMgr::StartVibrationCooldown() {
    // A switched-off manager cannot run the wait; ending the cool-down at once keeps vibration usable.
    if (!isActiveAndEnabled() || StartCoroutine(CheckVibration()) == 0) PlayerSystem::Instance().isVibration = false;
}

engine::Routine MonoFuncMgr::CheckVibration() {
    auto& player = PlayerSystem::Instance();
    if (player.isVibration) {
        co_await engine::WaitForSeconds{vibraOffTime};
        player.isVibration = false;
    } else {
        player.isVibration = false;
    }
}

void MonoFuncMgr::OnDisable() {
    // Its routines stop with it; a cool-down cut short must not block vibration for good.
    if (PlayerSystem::Exists()) PlayerSystem::Instance().isVibration = false;
}
