/*
 * Passes named requests to the host activity and hands back its answer. The activity is kept once
 * found and looked up again on a call while it is still missing, so one that appears after Init is
 * picked up.
 */
#include "game/services/SDKMgr.h"

#include <exception>

#include "engine/core/Log.h"

void SDKMgr::Init() {
    Singleton<SDKMgr>::Init();
    _jc = engine::HostPlayer();
    _jo = _jc->currentActivity();
}

std::optional<std::string> SDKMgr::CallSDKMehod(const std::string& funcName, const std::string& param) {
    if (!_jo) {
        if (!_jc) _jc = engine::HostPlayer();
        _jo = _jc->currentActivity();
        if (!_jo) return std::nullopt;
    }
    try {
        return _jo->CallMethod(engine::Host::kMessageMethod, funcName, param);
    } catch (const std::exception& e) {
        engine::Log::Exception(e);
        return std::string();
    }
}

void SDKMgr::SendAnalytics(const std::string& param) { CallSDKMehod(engine::Host::kAnalyticsFunction, param); }

void SDKMgr::WatchAD() {}
