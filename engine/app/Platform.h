#pragma once
#include "engine/core/Clock.h"

namespace engine {

// Where frames come from: the headless loop or a desktop window.
class Platform {
public:
    virtual ~Platform() = default;
    virtual const Clock& clock() const = 0;
    // Handles pending events; false when the program should stop.
    virtual bool Pump() = 0;
    // Waits for (or makes) the next frame and returns its length in seconds.
    virtual double NextFrame() = 0;
    // Shows the drawn frame.
    virtual void Present() {}
};

// Fixed 1/60 s frames on a manual clock, as fast as the CPU allows.
class HeadlessPlatform final : public Platform {
public:
    explicit HeadlessPlatform(double frameSeconds = 1.0 / 60.0) : frame_(frameSeconds) {}
    const Clock& clock() const override { return clock_; }
    bool Pump() override { return true; }
    double NextFrame() override {
        clock_.Advance(frame_);
        return frame_;
    }
    ManualClock& manualClock() { return clock_; }

private:
    ManualClock clock_;
    double frame_;
};

} // namespace engine
