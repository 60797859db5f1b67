#pragma once
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/input/TouchFeeder.h"

namespace engine {

// Keeps every touch event Input takes in, by frame, as a script ScriptTouchFeeder plays back
// exactly (replays). Records from Start() until Stop() or its end.
class TouchRecorder {
public:
    ~TouchRecorder();
    void Start();
    void Stop();
    // [{"frame": n, "finger": f, "phase": "down", "x": .., "y": ..}, ...], frames counted from Start().
    nlohmann::json ToJson() const;
    bool Save(const std::filesystem::path& path) const;

private:
    void Take(const std::vector<TouchEvent>& events);
    struct Entry {
        int64_t frame;
        TouchEvent event;
    };
    std::vector<Entry> entries_;
    int64_t startFrame_ = -1;
    bool recording_ = false;
};

} // namespace engine
