/*
 * Reads the steady clock as fractional seconds and the system clock as whole UTC seconds, and
 * holds the replaceable wall clock behind Current.
 */
#include "engine/core/Clock.h"

#include <chrono>

namespace engine {

double SystemClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemWallClock::UtcSeconds() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

namespace {
const WallClock* g_wall = nullptr;
}

const WallClock& WallClock::Current() {
    static SystemWallClock system;
    return g_wall ? *g_wall : system;
}

// Keeps only the pointer, so the clock must outlive its use here.
void WallClock::Set(const WallClock* clock) { g_wall = clock; }

} // namespace engine
