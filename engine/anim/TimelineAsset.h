#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

// A timeline: tracks bound to objects by path from the director (or by track name through a binding).
// JSON: {"duration", "tracks": [
//   {"name", "type": "activation", "target", "clips": [{"start", "end"}], "postPlayback": "leave"|"active"|"inactive"|"revert"},
//   {"name", "type": "animation", "target", "start", "clip": {clip JSON}},
//   {"name", "type": "events", "target", "events": [{"time", "method", "argument"}]}]}
class TimelineAsset {
public:
    enum class TrackType { Activation, Animation, Events };
    struct Span {
        double start = 0, end = 0;
    };
    struct Signal {
        double time = 0;
        std::string method;
        nlohmann::json argument;
    };
    struct Track {
        std::string name;
        TrackType type = TrackType::Events;
        std::string target = ".";
        std::vector<Span> spans;                // activation
        std::string postPlayback = "leave";     // activation
        double start = 0;                       // animation
        std::shared_ptr<AnimationClip> clip;    // animation
        std::vector<Signal> signals;            // events, by time
    };

    double duration = 0;
    std::vector<Track> tracks;

    static std::shared_ptr<TimelineAsset> Parse(const nlohmann::json& j, const std::string& label);
};

} // namespace engine
