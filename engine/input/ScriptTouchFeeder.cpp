/*
 * Turns a JSON timeline into touch events handed out poll by poll. FromFile parses and passes on
 * to FromJson, which checks every entry before it returns a feeder, so Poll need not check again.
 * Poll walks the entries with next_, which only moves forward: an entry that is not yet due holds
 * back those after it. Plain events go straight out, while a move with a duration becomes a glide
 * that later polls advance. Both paths keep the finger's place through Last, where new glides and
 * events without a position pick it up.
 */
#include "engine/input/ScriptTouchFeeder.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

bool ParseKind(const std::string& s, TouchEvent::Kind& out) {
    static const std::pair<const char*, TouchEvent::Kind> names[] = {{"down", TouchEvent::Kind::Down},
                                                                     {"move", TouchEvent::Kind::Move},
                                                                     {"up", TouchEvent::Kind::Up},
                                                                     {"cancel", TouchEvent::Kind::Cancel}};
    for (auto& [n, k] : names)
        if (s == n) return out = k, true;
    return false;
}

// The entry's time ("t" seconds or "frame"), never before the previous entry's. Each reader
// returns why the entry does not fit, or nothing.
std::string ReadWhen(const nlohmann::json& j, double& t, int64_t& frame, double& lastT, int64_t& lastFrame) {
    const bool byTime = j.contains("t"), byFrame = j.contains("frame");
    // Equal means both keys are there or neither is.
    if (byTime == byFrame) return "needs exactly one of \"t\" and \"frame\"";
    if (byTime) {
        if (!j["t"].is_number() || j["t"].get<double>() < 0) return "\"t\" must be a number of seconds >= 0";
        t = j["t"].get<double>();
        // Equal times pass, so several entries can share one moment and go out in the same poll,
        // in list order. Seconds and frames are each compared with the last entry of their own
        // sort only.
        if (t < lastT) return "goes back in time";
        lastT = t;
    } else {
        if (!j["frame"].is_number_integer() || j["frame"].get<int64_t>() < 0)
            return "\"frame\" must be a whole number >= 0";
        // An entry by time leaves `frame` at -1, which is how Due and Poll tell the two sorts
        // apart.
        frame = j["frame"].get<int64_t>();
        if (frame < lastFrame) return "goes back in time";
        lastFrame = frame;
    }
    return {};
}

std::string ReadPosition(const nlohmann::json& j, bool& hasPosition, glm::vec2& position) {
    const bool hasX = j.contains("x"), hasY = j.contains("y");
    if (hasX != hasY || (hasX && (!j["x"].is_number() || !j["y"].is_number())))
        return "\"x\" and \"y\" must be numbers, both or neither";
    hasPosition = hasX;
    if (hasX) position = {j["x"].get<float>(), j["y"].get<float>()};
    return {};
}

} // namespace

std::string ScriptTouchFeeder::ReadEntry(const nlohmann::json& j, Entry& e, double& lastT, int64_t& lastFrame) {
    if (!j.is_object()) return "expected an object";
    if (std::string why = ReadWhen(j, e.t, e.frame, lastT, lastFrame); !why.empty()) return why;
    if (!j.contains("phase") || !j["phase"].is_string() || !ParseKind(j["phase"].get<std::string>(), e.kind))
        return "\"phase\" must be down, move, up or cancel";
    if (j.contains("finger")) {
        if (!j["finger"].is_number_integer()) return "\"finger\" must be a whole number";
        e.finger = j["finger"].get<int>();
    }
    if (std::string why = ReadPosition(j, e.hasPosition, e.position); !why.empty()) return why;
    // Up and cancel may leave the position out; Poll then reports them at the finger's last place.
    if ((e.kind == TouchEvent::Kind::Down || e.kind == TouchEvent::Kind::Move) && !e.hasPosition)
        return "needs \"x\" and \"y\"";
    if (j.contains("over")) {
        // Zero is accepted and plays as a plain move, since Poll starts a glide only above 0.
        if (e.kind != TouchEvent::Kind::Move || !j["over"].is_number() || j["over"].get<double>() < 0)
            return "\"over\" is a number of seconds >= 0, on a move";
        e.over = j["over"].get<double>();
    }
    return {};
}

std::shared_ptr<ScriptTouchFeeder> ScriptTouchFeeder::FromJson(const nlohmann::json& script) {
    const nlohmann::json* list = &script;
    // An object without "touches" stays as it is and fails the array check below.
    if (script.is_object() && script.contains("touches")) list = &script["touches"];
    if (!list->is_array()) {
        Log::Error("touch script: expected a list of touches");
        return nullptr;
    }
    auto feeder = std::shared_ptr<ScriptTouchFeeder>(new ScriptTouchFeeder());
    double lastT = 0;
    int64_t lastFrame = 0;
    for (size_t i = 0; i < list->size(); ++i) {
        Entry e;
        if (std::string why = ReadEntry((*list)[i], e, lastT, lastFrame); !why.empty()) {
            Log::Error("touch script: entry " + std::to_string(i) + ": " + why);
            return nullptr;
        }
        feeder->entries_.push_back(e);
    }
    return feeder;
}

std::shared_ptr<ScriptTouchFeeder> ScriptTouchFeeder::FromFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Error("touch script: cannot read " + path.string());
        return nullptr;
    }
    // With exceptions switched off, bad input gives a discarded value instead of a throw.
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        Log::Error("touch script: not JSON: " + path.string());
        return nullptr;
    }
    return FromJson(j);
}

bool ScriptTouchFeeder::Due(const Entry& e, double now, int64_t frame) const {
    // The small tolerance keeps rounding in the subtraction of the start time from putting an
    // entry off by a poll.
    return e.frame >= 0 ? frame >= e.frame : now + 1e-9 >= e.t;
}

// A finger not seen before starts at (0, 0). The reference points into last_, so it must not be
// held across a call that may add another finger.
glm::vec2& ScriptTouchFeeder::Last(int finger) {
    for (auto& [f, p] : last_)
        if (f == finger) return p;
    last_.emplace_back(finger, glm::vec2(0.0f));
    return last_.back().second;
}

void ScriptTouchFeeder::Poll(std::vector<TouchEvent>& out) {
    if (!started_) {
        started_ = true;
        startTime_ = Time::unscaledTime();
        startFrame_ = Time::frameCount();
    }
    const double now = Time::unscaledTime() - startTime_;
    const int64_t frame = Time::frameCount() - startFrame_;
    // Glides already under way move on first.
    for (auto& g : glides_) {
        // A glide from x 540 to 900 between 0.1 s and 0.3 s, polled at 0.15 s, has a = 0.25 and
        // gives 630.
        const double a = g.end > g.start ? std::clamp((now - g.start) / (g.end - g.start), 0.0, 1.0) : 1.0;
        Last(g.finger) = g.from + (g.to - g.from) * static_cast<float>(a);
        out.push_back({TouchEvent::Kind::Move, g.finger, Last(g.finger)});
    }
    // Dropped only after the loop above has sent the closing move.
    std::erase_if(glides_, [&](const Glide& g) { return now + 1e-9 >= g.end; });
    while (next_ < entries_.size() && Due(entries_[next_], now, frame)) {
        const Entry& e = entries_[next_++];
        // A new event of a gliding finger ends its glide where it is.
        std::erase_if(glides_, [&](const Glide& g) { return g.finger == e.finger; });
        if (e.kind == TouchEvent::Kind::Move && e.over > 0) {
            // Counting from the scripted time, not the poll's, keeps a late poll from stretching
            // the glide: t 0.1 with "over" 0.2 ends at 0.3 even when taken at 0.12. Its first move
            // event comes with the next poll.
            const double start = e.frame >= 0 ? now : e.t;
            glides_.push_back({e.finger, Last(e.finger), e.position, start, start + e.over});
            continue;
        }
        if (e.hasPosition) Last(e.finger) = e.position;
        out.push_back({e.kind, e.finger, Last(e.finger)});
    }
}

// An empty script is finished before its first poll.
bool ScriptTouchFeeder::finished() const { return next_ >= entries_.size() && glides_.empty(); }

} // namespace engine
