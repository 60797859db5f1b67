/*
 * Restarts the shared time state over a given clock and measures real time as the clock's distance
 * from that restart.
 */
#include "engine/core/Time.h"

#include "engine/core/Clock.h"

namespace engine {

void Time::Reset(const Clock* clock) {
    s_ = State{};
    s_.clock = clock;
    s_.startReal = clock ? clock->Now() : 0;
}

double Time::realtimeSinceStartupAsDouble() { return s_.clock ? s_.clock->Now() - s_.startReal : 0; }
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }

} // namespace engine
