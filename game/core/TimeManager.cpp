/*
 * Gives the current time as whole seconds since 1970 and converts such stamps to local calendar
 * time.
 */
#include "game/core/TimeManager.h"

#include "engine/core/Clock.h"

namespace {
std::tm LocalOf(int64_t utc) {
    std::time_t t = static_cast<std::time_t>(utc);
    std::tm out{};
    // Fills the caller's own struct, unlike localtime, which shares one buffer.
    localtime_r(&t, &out);
    return out;
}
} // namespace

TimeManager::TimeManager() : localBaseTime(LocalOf(0)) {}

TimeManager::TimeSpan TimeManager::GetCurrentTimestamp() const {
    return TimeSpan(static_cast<double>(engine::WallClock::Current().UtcSeconds()));
}

std::tm TimeManager::GetTargetTimeFromTimeStamp(int seconds) const { return LocalOf(seconds); }
