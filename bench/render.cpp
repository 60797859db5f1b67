// Frame time of 2,000 lit primitives, 50 outlined world labels and 200 screen quads at 540x960
// (goal: p99 under 16 ms on Mesa's software renderer), timed with glFinish, with the draw calls
// a frame makes. Start-up from exec is measured from outside: bench/first_frame.py.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/app/DesktopPlatform.h"
#include "engine/core/Log.h"
#include "engine/render/gl/GLRenderer.h"

namespace {
using Clock = std::chrono::steady_clock;
// Set during static initialisation, before main, so first_frame_ms counts all the process did up
// to the first finished frame, earlier benchmarks included.
const Clock::time_point g_processStart = Clock::now();

// Draws one frame of a fixed scene. Only the camera depends on t, so the frames of a run differ
// just in what it sees. A flag that is off gives its loop zero passes.
void DrawScene(engine::gl::GLRenderer& r, int w, int h, float t, bool shapes = true, bool text = true,
               bool panels = false) {
    r.BeginFrame(w, h, {0.56f, 0.83f, 1, 1});
    r.SetCamera(engine::gl::GLRenderer::LookAt({0, 8, -14 + t}, {0, 0, 10 + t}),
                engine::gl::GLRenderer::Perspective(60, engine::gl::GLRenderer::ContentAspect(), 0.3f, 200));
    const engine::PrimitiveType kinds[] = {engine::PrimitiveType::Cube, engine::PrimitiveType::Sphere,
                                           engine::PrimitiveType::Cylinder, engine::PrimitiveType::Capsule};
    // Twenty columns, three heights, then the next row 2 further on: i = 65 gives x -4.5, y 0, z
    // 2, and the last one, 1999, lies at z 66.
    for (int i = 0; i < (shapes ? 2000 : 0); ++i) {
        glm::vec3 p(static_cast<float>(i % 20) - 9.5f, 0.5f * static_cast<float>((i / 20) % 3),
                    static_cast<float>(i / 60) * 2.0f);
        engine::Color c{0.2f + 0.6f * static_cast<float>(i % 7) / 7.0f, 0.7f, 0.7f, 1};
        r.DrawPrimitive(kinds[i % 4], glm::scale(glm::translate(glm::mat4(1), p), glm::vec3(0.8f)), c);
    }
    for (int i = 0; i < (text ? 50 : 0); ++i) {
        // Five labels to a row: i = 7 stands at x 0, z 6 and reads "+175g".
        glm::vec3 p(static_cast<float>(i % 5) * 4 - 8, 3, static_cast<float>(i / 5) * 6);
        r.DrawWorldText("+" + std::to_string(i * 25) + "g", glm::translate(glm::mat4(1), p), 1.0f,
                        engine::Color::White(), engine::gl::TextAlign::Center, engine::Color::Black());
    }
    // A window's worth of panels over the world.
    for (int i = 0; i < (panels ? 200 : 0); ++i)
        r.DrawScreenRect({static_cast<float>(i % 20) * 54, 1200 + static_cast<float>(i / 20) * 60, 50, 50},
                         engine::Color{1, 1, 1, 0.8f});
    r.EndFrame();
}

void BM_RenderFrame(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    engine::DesktopPlatform::Options o;
    o.hidden = true;
    // With vsync on, Present could wait for the display, and the samples would show its refresh
    // rate.
    o.vsync = false;
    engine::DesktopPlatform window(o);
    if (!window.ok()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    engine::gl::GLRenderer r;
    r.Init();
    const int w = window.drawableWidth(), h = window.drawableHeight();
    // One frame before the loop keeps first-use costs out of the samples.
    DrawScene(r, w, h, 0);
    window.Present();
    // Waits until the frame is really drawn; without it the clock could stop with commands still
    // queued.
    glFinish();
    const double firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - g_processStart).count();
    std::vector<double> ms;
    float t = 0;
    int draws = 0;
    for (auto _ : state) {
        auto a = Clock::now();
        // Each bit becomes a bool, so 7 draws all three kinds. The camera moves 0.1 per frame, 20
        // over 200 iterations.
        DrawScene(r, w, h, t += 0.1f, state.range(0) & 1, state.range(0) & 2, state.range(0) & 4);
        glFinish();
        window.Present();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
        draws = r.drawCalls();
    }
    state.counters["draw_calls"] = draws;
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    // With 200 sorted samples p50 is index 100 and p99 index 198, the second slowest frame.
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["first_frame_ms"] = firstFrameMs;
}
// Arg bits: 1 shapes, 2 world labels, 4 screen panels (3 = the scene measured since the start).
BENCHMARK(BM_RenderFrame)->Arg(3)->Arg(1)->Arg(2)->Arg(7)->Unit(benchmark::kMillisecond)->Iterations(200);
} // namespace
