#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Frame times per scene and the longest frames with what happened in them (scene load, window
// open, save), for `--frame-stats`. Off until enabled; noting a cause while off costs nothing.
class FrameStats {
public:
    enum class Timing { WallClock, CpuTime };
    static void Enable(Timing timing);
    static bool enabled();
    // What the current frame did that may make it long; repeated causes are kept once.
    static void Note(const std::string& cause);

    // The app's frame loop brackets each frame.
    static void BeginFrame();
    static void EndFrame(const std::string& scene);
    // One frame of `ms` milliseconds in `scene`, with the causes noted since the last one.
    static void Record(const std::string& scene, double ms);

    struct SceneFigures {
        std::string scene;
        size_t frames = 0;
        double p50 = 0, p99 = 0, max = 0; // milliseconds
    };
    struct Hitch {
        double ms = 0;
        int64_t frame = 0;
        std::string scene;
        std::vector<std::string> causes;
    };
    // Scenes in the order they were first seen.
    static std::vector<SceneFigures> Scenes();
    // The `count` longest frames, longest first.
    static std::vector<Hitch> Longest(size_t count);
    // The report as printed lines.
    static std::vector<std::string> Report(size_t hitches = 10);
    static void Reset();
};

} // namespace engine
