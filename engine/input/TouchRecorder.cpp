/*
 * Collects the touch events Input passes to its recorder hook and writes them out as a JSON
 * script. Stop leaves the entries in place, so ToJson and Save work after it; the next Start
 * clears them.
 */
#include "engine/input/TouchRecorder.h"

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

TouchRecorder::~TouchRecorder() { Stop(); }

void TouchRecorder::Start() {
    Stop();
    entries_.clear();
    startFrame_ = -1;
    recording_ = true;
    // The hook holds `this`, so the destructor has to call Stop.
    Input::SetRecorder([this](const std::vector<TouchEvent>& events) { Take(events); });
}

void TouchRecorder::Stop() {
    // An idle recorder must not clear a hook that another one has set.
    if (!recording_) return;
    recording_ = false;
    Input::SetRecorder(nullptr);
}

void TouchRecorder::Take(const std::vector<TouchEvent>& events) {
    // Frame 0 is the first call after Start.
    if (startFrame_ < 0) startFrame_ = Time::frameCount();
    for (auto& e : events) entries_.push_back({Time::frameCount() - startFrame_, e});
}

nlohmann::json TouchRecorder::ToJson() const {
    // Indexed by TouchEvent::Kind, so the order must match that enum.
    static const char* names[] = {"down", "move", "up", "cancel"};
    nlohmann::json out = nlohmann::json::array();
    for (auto& [frame, e] : entries_) {
        nlohmann::json j = {{"frame", frame}, {"finger", e.finger}, {"phase", names[static_cast<int>(e.kind)]}};
        if (e.kind != TouchEvent::Kind::Cancel) {
            j["x"] = e.position.x;
            j["y"] = e.position.y;
        }
        out.push_back(std::move(j));
    }
    return nlohmann::json{{"touches", out}};
}

bool TouchRecorder::Save(const std::filesystem::path& path) const { return WriteFileAtomic(path, ToJson().dump(1)); }

} // namespace engine
