#pragma once
#include <filesystem>
#include <memory>

#include "engine/app/Platform.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/host/RecordingHost.h"
#include "engine/input/TouchBot.h"

namespace poptown::test {

// A fresh game for one test: fresh globals and runtime, a temporary data folder, manual clocks,
// a log capture, the built content, a recording host as the host activity and a touch source. Step frames with Frame() / Seconds().
class GameHarness {
public:
    GameHarness();
    // The same, with the saves of an earlier run in `dataDir` (left in place afterwards): a restart.
    explicit GameHarness(std::filesystem::path dataDir);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    void Frame(int count = 1);
    void Seconds(double seconds); // whole frames of 1/60 s until at least `seconds` passed
    double frameSeconds() const { return 1.0 / 60.0; }

    engine::ManualClock& clock() { return platform_.manualClock(); }
    engine::ManualWallClock& wallClock() { return wall_; }
    engine::LogCapture& log() { return log_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    void KeepDataDir(bool keep) { keepDataDir_ = keep; } // whether the folder outlives the harness
    engine::RecordingHost& host() { return *host_; }
    // Touches asked here show from the next frame (reference-screen pixels).
    engine::TouchBot& touch() { return *touch_; }

private:
    engine::HeadlessPlatform platform_;
    engine::ManualWallClock wall_{86400 * 365 * 50};
    engine::LogCapture log_;
    std::filesystem::path dataDir_;
    bool keepDataDir_ = false;
    std::shared_ptr<engine::RecordingHost> host_ = std::make_shared<engine::RecordingHost>();
    std::shared_ptr<engine::TouchBot> touch_ = std::make_shared<engine::TouchBot>();
};

} // namespace poptown::test
