#include "game/services/MonoFuncMgr.h"

#include "engine/reflect/Reflect.h"
#include "engine/core/Time.h"
#include "game/services/PlatformFuncMgr.h"

void MonoFuncMgr::StartVibrationCooldown() {
    // A switched-off manager cannot run the wait; ending the cool-down at once keeps vibration usable.
    if (!isActiveAndEnabled() || StartCoroutine(CheckVibration()) == 0) PlatformFuncMgr::Instance().isVibration = false;
}

engine::Routine MonoFuncMgr::CheckVibration() {
    auto& service = PlatformFuncMgr::Instance();
    if (service.isVibration) {
        co_await engine::WaitForSeconds{vibraOffTime};
        service.isVibration = false;
    } else {
        service.isVibration = false;
    }
}

void MonoFuncMgr::OnDisable() {
    // Its routines stop with it; a cool-down cut short must not block vibration for good.
    if (PlatformFuncMgr::Exists()) PlatformFuncMgr::Instance().isVibration = false;
}

POPTOWN_REFLECT(MonoFuncMgr)
