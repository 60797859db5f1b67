// Costs of the UI's per-frame work: measuring labels with the real fonts, wrapping a paragraph,
// and routing a touch through a stack of windows.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"

using namespace engine;

static void BM_MeasureLabel(benchmark::State& state) {
    // Fetched before the loop, so that any first-use cost of the font is not timed.
    const Font& font = Font::Default();
    // Mixes ASCII with escaped non-ASCII bytes, so more than plain Latin text is measured. The
    // space before 1.5kg also ends the last escape; without it the 1 would be read as another hex
    // digit.
    const std::string label = "Level 12  \xE5\x85\xB3\xE5\x8D\xA1 \xE3\x83\xAC\xE3\x83\x99\xE3\x83\xAB 1.5kg";
    for (auto _ : state) benchmark::DoNotOptimize(font.MeasureLine(label, 48));
}
BENCHMARK(BM_MeasureLabel);

static void BM_WrapParagraph(benchmark::State& state) {
    const Font& font = Font::Default();
    const std::string text =
        "Run through the gates that add and multiply your popcorn, jump over the hazards, and carry the pile home "
        "to turn it into coins for new buildings.";
    for (auto _ : state)
        benchmark::DoNotOptimize(TextLayout::Build(font, text, 40, 1, 800, TextAnchor::MiddleCenter, 800, 600));
}
BENCHMARK(BM_WrapParagraph);

// All windows have the same layout, so a touch that hits a button in one has a button under it in
// each of the others, and the sorting order has to decide.
static void BM_ClickThroughWindows(benchmark::State& state) {
    ManualClock clock;
    Runtime::Reset(&clock);
    // Eleven windows of twenty buttons each; the touch lands on a button of the top one.
    for (int w = 0; w < 11; ++w) {
        GameObject* canvas = GameObject::Create("Window");
        canvas->AddComponent<RectTransform>();
        // Orders run from 0 to 100, so the window created last is on top.
        canvas->AddComponent<Canvas>()->sortingOrder = w * 10;
        for (int b = 0; b < 20; ++b) {
            GameObject* go = GameObject::Create("Button", canvas->transform());
            auto* rt = go->AddComponent<RectTransform>();
            // Four columns 220 apart and five rows 150 apart: b = 9 sits at (-110, 0). At 200 by
            // 120 the buttons leave gaps and don't overlap.
            rt->anchoredPosition = {static_cast<float>(b % 4) * 220 - 330, static_cast<float>(b / 4) * 150 - 300};
            rt->sizeDelta = {200, 120};
            go->AddComponent<Image>();
            go->AddComponent<Button>();
            GameObject* label = GameObject::Create("Label", go->transform());
            label->AddComponent<Text>()->text = "OK";
        }
    }
    for (auto _ : state) benchmark::DoNotOptimize(UIEventSystem::Click({650, 960}));
    // Detaches the runtime from the clock, a local that ends with this function.
    Runtime::Reset(nullptr);
}
BENCHMARK(BM_ClickThroughWindows);
