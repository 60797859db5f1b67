#include "engine/app/FramePacer.h"

#include <algorithm>
#include <utility>

namespace engine {

FramePacer::FramePacer(const Clock& clock, Sleep sleep) : clock_(clock), sleep_(std::move(sleep)) { Restart(); }

void FramePacer::Restart() {
    last_ = clock_.Now();
    due_ = last_;
    dueNow_ = false;
}

void FramePacer::RestartDueNow() {
    Restart();
    dueNow_ = true;
}

double FramePacer::Next(double framesPerSecond, double maxFrame) {
    double now = clock_.Now();
    if (std::exchange(dueNow_, false) && framesPerSecond > 0) {
        last_ = due_ = now;
        return std::min(1.0 / framesPerSecond, maxFrame);
    }
    if (framesPerSecond > 0) {
        const double frame = 1.0 / framesPerSecond;
        due_ += frame;
        if (now < due_) {
            sleep_(due_ - now);
            now = clock_.Now();
        }
        // More than a frame late (a slow frame, a stall): start a new grid rather than rush to catch up.
        if (now > due_ + frame) due_ = now;
    }
    const double dt = now - last_;
    last_ = now;
    return std::clamp(dt, 0.0, maxFrame);
}

} // namespace engine
