// What the engine costs per frame around the game's own code: an empty frame with the input hook
// and a touch bot attached (no touches), sound effects on the null backend, and a tap's target
// search over a screen of nested widgets.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/app/Platform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/TouchBot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"

namespace {

class Quiet {
public:
    engine::HeadlessPlatform platform;
    Quiet() {
        engine::Log::SetEchoToStderr(false);
        engine::Runtime::Reset(&platform.clock());
    }
    ~Quiet() {
        engine::Input::ResetForTests();
        engine::Runtime::Reset(nullptr);
    }
    void Frame() { engine::Runtime::Get().Frame(platform.NextFrame()); }
};

// A frame with nothing in it but the runtime's hooks: the input poll over one idle touch source.
void BM_EmptyFrameWithInput(benchmark::State& state) {
    Quiet world;
    engine::Input::AddFeeder(std::make_shared<engine::TouchBot>());
    world.Frame();
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_EmptyFrameWithInput)->Unit(benchmark::kNanosecond);

// Starting a one-shot on the null backend while `range` earlier ones still sound, and reaping.
void BM_NullAudioOneShot(benchmark::State& state) {
    Quiet world;
    engine::NullAudio audio;
    engine::AudioClip clip;
    clip.name = "coin_pickup";
    clip.length = 1e6f; // sounds for the whole run
    const auto playing = static_cast<int>(state.range(0));
    std::vector<engine::VoiceId> voices;
    for (int i = 0; i < playing; ++i) voices.push_back(audio.Start(clip, 1, false));
    for (auto _ : state) {
        const engine::VoiceId v = audio.Start(clip, 1, false);
        benchmark::DoNotOptimize(audio.IsPlaying(v));
        audio.Stop(v);
    }
}
BENCHMARK(BM_NullAudioOneShot)->Arg(4)->Arg(64)->Unit(benchmark::kNanosecond);

// The target of a tap on a screen of `range` panels of 8 widgets each; the tap lands on the last
// (topmost) panel, or on the first (under all the others in draw order).
void BM_TapTarget(benchmark::State& state) {
    Quiet world;
    engine::GameObject* screen = engine::GameObject::Create("Screen");
    screen->AddComponent<engine::RectTransform>();
    screen->AddComponent<engine::Canvas>();
    for (int p = 0; p < state.range(0); ++p) {
        engine::GameObject* panel = engine::GameObject::Create("Panel", screen->transform());
        auto* rt = panel->AddComponent<engine::RectTransform>();
        rt->sizeDelta = {100, 100};
        rt->anchoredPosition = {static_cast<float>(p % 8) * 120 - 420, static_cast<float>(p / 8) * 120 - 800};
        panel->AddComponent<engine::Image>();
        for (int w = 0; w < 8; ++w) {
            engine::GameObject* widget = engine::GameObject::Create("Widget", panel->transform());
            widget->AddComponent<engine::RectTransform>()->sizeDelta = {10, 10};
            widget->AddComponent<engine::Image>();
        }
    }
    world.Frame();
    const int p = state.range(1) ? static_cast<int>(state.range(0)) - 1 : 0;
    glm::vec2 spot{540.0f + static_cast<float>(p % 8) * 120 - 420 + 30, 960.0f + static_cast<float>(p / 8) * 120 - 800};
    if (engine::UIEventSystem::RaycastAll(spot).empty()) spot.y = 1920 - spot.y; // y counted from the other edge
    if (engine::UIEventSystem::RaycastAll(spot).empty()) return state.SkipWithError("the tap misses");
    for (auto _ : state) benchmark::DoNotOptimize(engine::UIEventSystem::Raycast(spot));
}
BENCHMARK(BM_TapTarget)->Args({96, 1})->Args({96, 0})->Unit(benchmark::kMicrosecond);

} // namespace
