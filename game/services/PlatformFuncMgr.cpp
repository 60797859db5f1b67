#include "game/services/PlatformFuncMgr.h"

#include <cmath>
#include <cstdint>
#include <exception>

#include "engine/core/Log.h"
#include "engine/host/Host.h"
#include "engine/host/HostPlayer.h"
#include "engine/host/HostVibrator.h"

void PlatformFuncMgr::SetVibrator(float intensity) {
    const float ms = intensity * 1000.0f; // single precision: 0.7 gives 700, not 699
    // Negative or beyond a 64-bit integer: refused (converting those is undefined).
    if (!std::isfinite(ms) || ms < 0 || ms >= 9.2e18f) {
        engine::Log::Error("SetVibrator: bad duration " + std::to_string(intensity));
        return;
    }
    // The activity is asked for afresh on every request; without a host nothing happens.
    auto activity = engine::HostPlayer().currentActivity();
    if (!activity) return;
    try {
        auto vibrator = activity->NewVibrator(engine::HostVibrator::kClassName);
        if (!vibrator) {
            if (!m_warnedNoVibrator)
                engine::Log::Warning(std::string("no vibration class: ") + engine::HostVibrator::kClassName);
            m_warnedNoVibrator = true;
            return;
        }
        vibrator->setVibrator(*activity, static_cast<int64_t>(ms));
    } catch (const std::exception& e) {
        engine::Log::Exception(e);
    }
}
