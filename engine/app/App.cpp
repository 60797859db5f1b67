/*
 * Ties a platform to the runtime: the constructor resets the runtime onto the platform's clock,
 * and each step runs one runtime frame and presents it.
 */
#include "engine/app/App.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/UIInput.h"

namespace engine {

App::App(Platform& platform) : platform_(platform) {
    Runtime::Reset(&platform_.clock());
    UIInput::Attach();
}

App::~App() {
    Runtime::Reset(nullptr);
#ifndef NDEBUG
    // Comes after the reset, so assets that components release in OnDestroy are not reported.
    AssetDatabase::ReportLeaks();
#endif
}

void App::Step() {
    double dt = platform_.NextFrame();
    // Begun after NextFrame, so the figures span the runtime frame and Present.
    FrameStats::BeginFrame();
    Runtime& rt = Runtime::Get();
    rt.Frame(dt);
    platform_.Present();
    if (FrameStats::enabled()) {
        // Frames drawn through a render pass (the blurred settlement) are figures of their own.
        std::string scene = rt.activeScene() ? rt.activeScene()->name() : std::string();
        if (ForwardRendererData::Current().AnyActive()) scene += " + blur";
        FrameStats::EndFrame(scene);
    }
}

void App::Run(const std::function<bool()>& keepGoing) {
    while (!Application::isQuitting() && platform_.Pump() && keepGoing()) Step();
}

} // namespace engine
