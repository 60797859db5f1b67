/*
 * Holds one static time state that the getters read and the frame loop changes through Mutable().
 * Times are kept as doubles and narrowed to float on return, so the float getters lose precision
 * as values grow while timeAsDouble() does not.
 */
#pragma once
#include <cstdint>

namespace engine {

class Clock;

struct TimeState {
    double time = 0, unscaledTime = 0, fixedTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    int64_t frameCount = 0;
    bool inFixedStep = false;
    double startReal = 0;
    // May be null; real time since startup then reads 0.
    const Clock* clock = nullptr;
};

// Frame time as the game reads it. The frame loop writes it; everything else only reads.
class Time {
public:
    static float time() { return static_cast<float>(s_.time); }
    static double timeAsDouble() { return s_.time; }
    // Inside a fixed step this gives the step length, 0.02 by default, so code scaling by it
    // advances one step, not one frame.
    static float deltaTime() { return s_.inFixedStep ? s_.fixedDeltaTime : s_.deltaTime; }
    static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
    static float fixedDeltaTime() { return s_.fixedDeltaTime; }
    static float fixedTime() { return static_cast<float>(s_.fixedTime); }
    static float timeScale() { return s_.timeScale; }
    static void SetTimeScale(float scale) { s_.timeScale = scale < 0 ? 0 : scale; }
    static float unscaledTime() { return static_cast<float>(s_.unscaledTime); }
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static int64_t frameCount() { return s_.frameCount; }
    static bool inFixedTimeStep() { return s_.inFixedStep; }

    static constexpr float kFixedStep = 0.02f;
    static constexpr int kMaxFixedStepsPerFrame = 5;

    // Frame loop side.
    using State = TimeState;
    static State& Mutable() { return s_; }
    static void Reset(const Clock* clock); // fresh time over the given clock

private:
    static inline State s_{};
};

} // namespace engine
