/*
 * Swaps the engine's process-wide state for test doubles owned by the harness, then steps the
 * runtime by hand. Because that state is global, constructing a second harness resets what a live
 * one is using.
 */
#include "support/GameHarness.h"

#include <random>
#include <string>

#include "engine/app/EngineRegistration.h"
#include "engine/app/EngineState.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/host/HostPlayer.h"
#include "engine/input/Input.h"
#include "engine/ui/UIInput.h"

namespace poptown::test {
namespace fs = std::filesystem;

GameHarness::GameHarness() : GameHarness(fs::path()) {}

// keepDataDir_ is computed from the member, not the moved-from parameter, so dataDir_ must stay
// declared first.
GameHarness::GameHarness(fs::path dataDir) : dataDir_(std::move(dataDir)), keepDataDir_(!dataDir_.empty()) {
    engine::Log::SetEchoToStderr(false);
    engine::EngineState::ResetForTests(&platform_.clock());
    engine::RegisterEngineAssetLoaders();
    std::random_device rd;
    if (dataDir_.empty())
        dataDir_ = fs::temp_directory_path() / ("poptown-test-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dataDir_);
    engine::Application::SetPersistentDataPath(dataDir_);
    engine::WallClock::Set(&wall_);
    engine::HostPlayer::SetCurrentActivity(host_);
    engine::Input::AddFeeder(touch_);
    engine::UIInput::Attach();
}

GameHarness::~GameHarness() {
    engine::EngineState::ResetForTests(nullptr);
    std::error_code ec;
    // The error_code overload keeps a failed delete from throwing out of the destructor.
    if (!keepDataDir_) fs::remove_all(dataDir_, ec);
}

void GameHarness::Frame(int count) {
    for (int i = 0; i < count; ++i) engine::Runtime::Get().Frame(platform_.NextFrame());
}

void GameHarness::Seconds(double seconds) {
    // The tiny slack absorbs rounding: 0.5 s takes 30 frames, not a 31st for a sum just short.
    const double end = engine::Time::unscaledTime() + seconds - 1e-9;
    while (engine::Time::unscaledTime() < end) Frame();
}

} // namespace poptown::test
