#pragma once
#include <cstdint>

namespace engine {

// Monotonic seconds for the frame loop.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

class SystemClock final : public Clock {
public:
    double Now() const override;
};

// Moves only when told: headless runs and tests are deterministic and as fast as the CPU allows.
class ManualClock final : public Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }
    void Set(double seconds) { now_ = seconds; }

private:
    double now_ = 0;
};

// UTC seconds since 1970-01-01 00:00: stored income and analytics durations.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual int64_t UtcSeconds() const = 0;

    // The clock the game reads; the system clock unless a test or tool sets another.
    static const WallClock& Current();
    static void Set(const WallClock* clock); // nullptr restores the system clock
};

class SystemWallClock final : public WallClock {
public:
    int64_t UtcSeconds() const override;
};

class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(int64_t utc = 0) : utc_(utc) {}
    int64_t UtcSeconds() const override { return utc_; }
    void Set(int64_t utc) { utc_ = utc; }
    void Advance(int64_t seconds) { utc_ += seconds; }

private:
    int64_t utc_;
};

} // namespace engine
