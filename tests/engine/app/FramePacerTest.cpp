#include <gtest/gtest.h>

#include <SDL.h>

#include <thread>

#include "engine/app/DesktopPlatform.h"
#include "engine/app/FramePacer.h"

namespace {

using engine::FramePacer;

// A fake clock that sleeping moves on, with some work (and some oversleep) on every frame.
struct FakeTime {
    engine::ManualClock clock;
    double oversleep = 0;
    int sleeps = 0;
    FramePacer pacer{clock, [this](double s) {
                         ++sleeps;
                         clock.Advance(s + oversleep);
                     }};
    // Runs `frames` frames of `work` seconds each; returns the frames' summed lengths.
    double Run(int frames, double fps, double work) {
        double total = 0;
        for (int i = 0; i < frames; ++i) {
            clock.Advance(work);
            total += pacer.Next(fps);
        }
        return total;
    }
};

TEST(FramePacer, HoldsTheTargetRateInRealTime) {
    struct Case {
        double fps, work, oversleep;
    } cases[] = {
        {60, 0.002, 0},     // a fast machine without vsync
        {60, 0.002, 0.001}, // a sleep that oversleeps by a millisecond is made up by the next frame
        {30, 0.005, 0},     // the battery setting
        {60, 0.0, 0.0005},
    };
    for (const auto& c : cases) {
        FakeTime t;
        t.oversleep = c.oversleep;
        const double start = t.clock.Now();
        const double total = t.Run(static_cast<int>(c.fps * 10), c.fps, c.work);
        // Ten seconds of frames take ten seconds, within one frame.
        EXPECT_NEAR(t.clock.Now() - start, 10.0, 1.0 / c.fps) << c.fps << " " << c.oversleep;
        EXPECT_NEAR(total, t.clock.Now() - start, 1e-9);
    }
}

TEST(FramePacer, ASlowFrameIsNotFollowedByABurstAndAStallIsCapped) {
    FakeTime t;
    t.Run(10, 60, 0.001);
    EXPECT_NEAR(t.Run(1, 60, 0.05), 0.05, 1e-9); // a slow frame is as long as it was
    const int sleeps = t.sleeps;
    // The next fast frames wait for their slot again rather than run back to back.
    EXPECT_NEAR(t.Run(1, 60, 0.001), 1.0 / 60, 1e-9);
    EXPECT_EQ(t.sleeps, sleeps + 1);
    EXPECT_NEAR(t.Run(1, 60, 3.0), 0.1, 1e-9); // a stall becomes one short step
    EXPECT_NEAR(t.Run(1, 0, 0.004), 0.004, 1e-9); // no target: no waiting
}

TEST(FramePacer, TheTimeAwayBelongsToNoFrame) {
    FakeTime t;
    t.Run(5, 60, 0.001);
    t.clock.Advance(30); // the window was away
    t.pacer.Restart();
    EXPECT_NEAR(t.Run(1, 60, 0.001), 1.0 / 60, 1e-9);
}

TEST(FramePacer, ANewWindowsFirstFrameIsDueAtOnceAndTheNextKeepsPace) {
    FakeTime t;
    t.clock.Advance(0.2); // the window was being made
    t.pacer.RestartDueNow();
    EXPECT_NEAR(t.Run(1, 60, 0.001), 1.0 / 60, 1e-9) << "one frame long";
    EXPECT_EQ(t.sleeps, 0) << "and not waited for";
    EXPECT_NEAR(t.Run(1, 60, 0.001), 1.0 / 60, 1e-9);
    EXPECT_EQ(t.sleeps, 1) << "the next frame waits for its slot";
}

} // namespace
