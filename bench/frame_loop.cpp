// Frame-loop cost of N objects with one Update each (goal: 10,000 under 1 ms per frame).
#include <benchmark/benchmark.h>

#include "engine/app/Platform.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/Reflect.h"

namespace {
class Spinner : public engine::Behaviour {
public:
    float angle = 0;
    void Update() override { angle += 1.0f; }
    POPTOWN_COMPONENT(Spinner, engine::Behaviour)
};

void BM_FrameLoop(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    engine::HeadlessPlatform platform;
    engine::Runtime::Reset(&platform.clock());
    for (int i = 0; i < state.range(0); ++i) engine::GameObject::Create("o")->AddComponent<Spinner>();
    // Run before the timed loop, so first-frame work stays out of the measurement.
    engine::Runtime::Get().Frame(platform.NextFrame()); // Start for everyone
    for (auto _ : state) engine::Runtime::Get().Frame(platform.NextFrame());
    state.counters["objects"] = static_cast<double>(state.range(0));
    // The runtime was given the address of a clock inside the local platform, so it has to let go
    // before that platform is destroyed.
    engine::Runtime::Reset(nullptr);
}
// The goal of 1 ms for 10,000 objects allows 100 ns per object and reads as 1000 in this unit.
BENCHMARK(BM_FrameLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
} // namespace
