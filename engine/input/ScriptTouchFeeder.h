#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/input/TouchFeeder.h"

namespace engine {

// Touches from a JSON timeline, for tests and replays. Times count from the first poll, in real
// (unscaled) seconds, or in frames:
//   {"touches": [
//     {"t": 0.0, "finger": 0, "phase": "down", "x": 540, "y": 300},
//     {"t": 0.1, "phase": "move", "x": 900, "y": 300, "over": 0.2},   // glides there over 0.2 s
//     {"frame": 30, "phase": "up"}]}                                   // where the finger is
// Phases: down, move, up, cancel; "finger" defaults to 0. A bare array of entries works too.
class ScriptTouchFeeder final : public TouchFeeder {
public:
    // Null (with a log line naming the entry) when the script does not fit the format.
    static std::shared_ptr<ScriptTouchFeeder> FromJson(const nlohmann::json& script);
    static std::shared_ptr<ScriptTouchFeeder> FromFile(const std::filesystem::path& path);

    void Poll(std::vector<TouchEvent>& out) override;
    bool finished() const;

private:
    struct Entry {
        double t = 0;
        int64_t frame = -1; // by frame when >= 0
        TouchEvent::Kind kind = TouchEvent::Kind::Down;
        int finger = 0;
        bool hasPosition = false;
        glm::vec2 position{0.0f};
        double over = 0;
    };
    struct Glide {
        int finger;
        glm::vec2 from, to;
        double start, end;
    };
    // Why the entry does not fit the format, or nothing; `lastT` / `lastFrame` move on with it.
    static std::string ReadEntry(const nlohmann::json& j, Entry& e, double& lastT, int64_t& lastFrame);
    bool Due(const Entry& e, double now, int64_t frame) const;
    glm::vec2& Last(int finger);

    std::vector<Entry> entries_;
    size_t next_ = 0;
    std::vector<Glide> glides_;
    std::vector<std::pair<int, glm::vec2>> last_; // each finger's scripted position
    bool started_ = false;
    double startTime_ = 0;
    int64_t startFrame_ = 0;
};

} // namespace engine
