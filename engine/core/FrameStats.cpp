/*
 * Collects frame times in one process-wide state and turns them into per-scene figures and a list
 * of the longest frames. Enable starts a fresh collection; then BeginFrame stores a start time and
 * EndFrame passes the elapsed milliseconds to Record, which can also be called directly. Causes
 * passed to Note wait in a pending list until Record attaches them to a frame. Scenes and Longest
 * compute their results from the stored frames on each call, and Report formats both.
 */
#include "engine/core/FrameStats.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>

namespace engine {
namespace {
struct Frame {
    float ms;
    uint32_t scene;
    int32_t causes = -1; // index into the cause lists, -1 for none
};
struct State {
    bool on = false;
    FrameStats::Timing timing = FrameStats::Timing::WallClock;
    double startedAt = 0;
    int64_t frameNumber = 0;
    // Causes noted since the last recorded frame, in the order first noted.
    std::vector<std::string> pending;
    std::vector<Frame> frames;
    std::vector<std::vector<std::string>> causes;
    std::vector<std::string> scenes;
    // Scene name to its index in scenes, the number a Frame stores instead of the string.
    std::map<std::string, uint32_t> sceneIndex;
};
State& S() {
    static State s;
    return s;
}

double NowSeconds(FrameStats::Timing timing) {
    if (timing == FrameStats::Timing::CpuTime) {
        timespec ts{};
        // Counts only the time this thread runs on the CPU, not its waits, so BeginFrame and
        // EndFrame must be called on the same thread.
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Percentile(std::vector<float>& v, double q) {
    // Nearest rank: the smallest value with at least q of the frames at or below it.
    const size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(v.size())));
    // Ranks count from 1 and indices from 0: with 10 frames, q 0.50 gives rank 5, index 4, and q
    // 0.99 gives 9.9, rounded up to rank 10, index 9, the longest. The list must not be empty, or
    // size() - 1 would wrap.
    const size_t i = std::min(v.size() - 1, rank == 0 ? 0 : rank - 1);
    // Puts just the wanted element in its sorted place, which is cheaper than a full sort but
    // reorders the caller's list.
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i), v.end());
    return v[i];
}

std::string Ms(double ms) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f ms", ms);
    return b;
}
} // namespace

void FrameStats::Enable(Timing timing) {
    // Replaces the whole state, including on and timing, so it has to come before they are set.
    Reset();
    S().on = true;
    S().timing = timing;
}
bool FrameStats::enabled() { return S().on; }

void FrameStats::Note(const std::string& cause) {
    auto& s = S();
    if (!s.on) return;
    if (std::find(s.pending.begin(), s.pending.end(), cause) == s.pending.end()) s.pending.push_back(cause);
}

void FrameStats::BeginFrame() {
    auto& s = S();
    if (s.on) s.startedAt = NowSeconds(s.timing);
}

void FrameStats::EndFrame(const std::string& sceneName) {
    if (S().on) Record(sceneName, (NowSeconds(S().timing) - S().startedAt) * 1000.0);
}

// Without a slash, find_last_of gives npos and adding 1 wraps to 0, which keeps the whole name;
// "a/b/Town" becomes "Town".
void FrameStats::Record(const std::string& sceneName, double ms) {
    auto& s = S();
    if (!s.on) return;
    // A scene being loaded is named by its address until it is built: count it as that scene.
    const std::string scene = sceneName.substr(sceneName.find_last_of('/') + 1);
    // The size before the push is the new scene's index, which keeps the map and the list in step;
    // a known scene keeps its index.
    auto [it, added] = s.sceneIndex.try_emplace(scene, static_cast<uint32_t>(s.scenes.size()));
    if (added) s.scenes.push_back(scene);
    Frame f{static_cast<float>(ms), it->second};
    // Causes noted between two frames go to the next one recorded. A frame without causes keeps -1
    // and adds no list.
    if (!s.pending.empty()) {
        f.causes = static_cast<int32_t>(s.causes.size());
        s.causes.push_back(std::move(s.pending));
        s.pending.clear();
    }
    s.frames.push_back(f);
    ++s.frameNumber;
}

std::vector<FrameStats::SceneFigures> FrameStats::Scenes() {
    auto& s = S();
    std::vector<std::vector<float>> per(s.scenes.size());
    for (const auto& f : s.frames) per[f.scene].push_back(f.ms);
    std::vector<SceneFigures> out;
    for (size_t i = 0; i < per.size(); ++i) {
        auto& v = per[i];
        if (v.empty()) continue;
        SceneFigures fig{s.scenes[i], v.size()};
        fig.max = *std::max_element(v.begin(), v.end());
        fig.p50 = Percentile(v, 0.50);
        fig.p99 = Percentile(v, 0.99);
        out.push_back(fig);
    }
    return out;
}

std::vector<FrameStats::Hitch> FrameStats::Longest(size_t count) {
    auto& s = S();
    std::vector<size_t> order(s.frames.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    count = std::min(count, order.size());
    // Sorts indices, not frames, so an index plus one is still the frame's number since the last
    // reset. Only the first count places are ordered, and equal times come in no fixed order.
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count), order.end(),
                      [&](size_t a, size_t b) { return s.frames[a].ms > s.frames[b].ms; });
    std::vector<Hitch> out;
    for (size_t k = 0; k < count; ++k) {
        const Frame& f = s.frames[order[k]];
        Hitch h{f.ms, static_cast<int64_t>(order[k]) + 1, s.scenes[f.scene], {}};
        if (f.causes >= 0) h.causes = s.causes[static_cast<size_t>(f.causes)];
        out.push_back(std::move(h));
    }
    return out;
}

std::vector<std::string> FrameStats::Report(size_t hitches) {
    std::vector<std::string> lines;
    lines.push_back(std::string("frame stats (") +
                    (S().timing == Timing::CpuTime ? "CPU time per frame" : "real time per frame") + ", " +
                    std::to_string(S().frames.size()) + " frames)");
    for (const auto& f : Scenes())
        lines.push_back("  scene " + f.scene + ": " + std::to_string(f.frames) + " frames, p50 " + Ms(f.p50) + ", p99 " +
                        Ms(f.p99) + ", max " + Ms(f.max));
    lines.push_back("  longest frames:");
    for (const auto& h : Longest(hitches)) {
        std::string causes;
        for (const auto& c : h.causes) causes += (causes.empty() ? "" : "; ") + c;
        lines.push_back("    " + Ms(h.ms) + " frame " + std::to_string(h.frame) + " in " + h.scene + ": " +
                        (causes.empty() ? "no scene load, window open or save" : causes));
    }
    return lines;
}

void FrameStats::Reset() { S() = State{}; }

} // namespace engine
