#pragma once
#include <chrono>
#include <cstdint>
#include <ctime>

#include "game/core/Singleton.h"

// The time stamp of stored income: time since 1970-01-01 00:00 universal time.
class TimeManager : public Singleton<TimeManager> {
public:
    using TimeSpan = std::chrono::duration<double>;

    // 1970-01-01 00:00 UTC in the phone's local time (set at creation).
    std::tm localBaseTime{};

    TimeManager();
    // Now minus the base, measured in universal time (a local-time difference would be an hour
    // off across a daylight-saving change).
    TimeSpan GetCurrentTimestamp() const;
    // The base plus `seconds`, in local time.
    std::tm GetTargetTimeFromTimeStamp(int seconds) const;
};
