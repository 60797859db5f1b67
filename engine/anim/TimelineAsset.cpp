/*
 * Turns timeline JSON into tracks, reading the fields that belong to each track's type and noting
 * the latest end time on the way. The result is all or nothing: one bad track, missing required
 * field or wrong value type logs an error under the label and yields null.
 */
#include "engine/anim/TimelineAsset.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<TimelineAsset> TimelineAsset::Parse(const nlohmann::json& j, const std::string& label) {
    auto fail = [&label](const std::string& why) {
        Log::Error(label + ": bad timeline: " + why);
        return std::shared_ptr<TimelineAsset>();
    };
    if (!j.is_object()) return fail("not a JSON object");
    auto tl = std::make_shared<TimelineAsset>();
    double end = 0;
    try {
        for (auto& t : j.value("tracks", nlohmann::json::array())) {
            Track track;
            track.name = t.value("name", "");
            track.target = t.value("target", ".");
            const std::string type = t.value("type", "");
            if (type == "activation") {
                track.type = TrackType::Activation;
                track.postPlayback = t.value("postPlayback", "leave");
                for (auto& s : t.at("clips")) {
                    track.spans.push_back({s.at("start").get<double>(), s.at("end").get<double>()});
                    end = std::max(end, track.spans.back().end);
                }
            } else if (type == "animation") {
                track.type = TrackType::Animation;
                track.start = t.value("start", 0.0);
                track.clip = AnimationClip::Parse(t.at("clip"), label + " track " + track.name);
                if (!track.clip) return fail("track " + track.name + " has a bad clip");
                // A clip of length 1.5 starting at 2 carries the end to 3.5.
                end = std::max(end, track.start + track.clip->length);
            } else if (type == "events") {
                track.type = TrackType::Events;
                for (auto& e : t.at("events")) {
                    // A signal without an argument carries JSON null.
                    track.signals.push_back({e.at("time").get<double>(), e.at("method").get<std::string>(),
                                             e.value("argument", nlohmann::json())});
                    end = std::max(end, track.signals.back().time);
                }
                // Stable, so signals at the same time keep their order in the JSON; the director's
                // own sort over all tracks is stable too and preserves it.
                std::stable_sort(track.signals.begin(), track.signals.end(), [](auto& a, auto& b) { return a.time < b.time; });
            } else {
                return fail("unknown track type \"" + type + "\"");
            }
            tl->tracks.push_back(std::move(track));
        }
        // A written duration wins over the computed end, even a shorter one: the director goes no
        // further, so with 3 an event at 4 is not sent.
        tl->duration = j.contains("duration") ? j["duration"].get<double>() : end;
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());
    }
    return tl;
}

} // namespace engine
