/*
 * Runs a timeline on its own clock: each update moves time_ forward and hands Evaluate the stretch
 * just passed, which switches and poses the track targets, then sends the events that fell inside
 * it. playing_ says whether time moves, while started_ survives a pause and is cleared by Stop,
 * which is how Play tells a fresh start from a continuation.
 */
#include "engine/anim/PlayableDirector.h"

#include "engine/reflect/Reflect.h"
#include <algorithm>

#include "engine/anim/MessageSender.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// A span holds its start but not its end: with 1 to 2, the track is on at 1 and off at 2, so spans
// that touch leave no gap.
bool ActiveAt(const TimelineAsset::Track& t, double at) {
    for (auto& s : t.spans)
        if (at >= s.start && at < s.end) return true;
    return false;
}
} // namespace

void PlayableDirector::Load() {
    if (asset_ || playableAsset.empty()) return;
    asset_ = AssetDatabase::Load<TimelineAsset>(playableAsset);
}

void PlayableDirector::Awake() { Load(); }

void PlayableDirector::OnEnable() {
    if (playOnAwake && !playing_) Play();
}

void PlayableDirector::OnDestroy() {
    playing_ = false;
    if (asset_) AssetDatabase::Release<TimelineAsset>(playableAsset);
    asset_ = nullptr;
}

double PlayableDirector::duration() const { return asset_ ? asset_->duration : 0; }

void PlayableDirector::SetGenericBinding(const std::string& trackName, GameObject* target) {
    bindings_[trackName] = Ref<GameObject>(target);
}

// Needs a loaded asset. A binding under the track's name wins even when its Ref is empty; the path
// is tried only for names without one.
GameObject* PlayableDirector::TargetOf(size_t track) {
    const auto& t = asset_->tracks[track];
    if (auto it = bindings_.find(t.name); it != bindings_.end()) return it->second.get();
    Transform* tr = transform()->Find(t.target);
    return tr ? tr->gameObject() : nullptr;
}

void PlayableDirector::Play() {
    Load();
    if (!asset_) {
        Log::Warning("PlayableDirector: no timeline on " + gameObject()->name());
        return;
    }
    if (playing_) return;
    playing_ = true;
    if (started_) return; // on from a pause
    started_ = true;
    time_ = 0;
    activityBefore_.clear();
    // Taken before the first Evaluate, which may already switch these objects; Stop needs the
    // earlier state for "revert".
    for (size_t i = 0; i < asset_->tracks.size(); ++i)
        if (asset_->tracks[i].type == TimelineAsset::TrackType::Activation)
            if (GameObject* go = TargetOf(i)) activityBefore_[i] = go->activeSelf();
    Evaluate(-1, 0);
}

void PlayableDirector::Pause() { playing_ = false; }

void PlayableDirector::Resume() {
    if (started_) playing_ = true;
}

void PlayableDirector::Stop() {
    const bool wasStarted = started_;
    playing_ = false;
    started_ = false;
    time_ = 0;
    if (!wasStarted || !asset_) return;
    for (size_t i = 0; i < asset_->tracks.size(); ++i) {
        const auto& t = asset_->tracks[i];
        if (t.type != TimelineAsset::TrackType::Activation) continue;
        GameObject* go = TargetOf(i);
        if (!go) continue;
        // Another value, such as "leave", keeps what the last Evaluate set. A target missing when
        // Play ran has no entry to revert to.
        if (t.postPlayback == "active") go->SetActive(true);
        else if (t.postPlayback == "inactive") go->SetActive(false);
        else if (t.postPlayback == "revert" && activityBefore_.count(i)) go->SetActive(activityBefore_[i]);
    }
    stopped.Invoke();
}

void PlayableDirector::Evaluate(double from, double to) {
    struct Due {
        double time;
        Ref<GameObject> target;
        const std::string* method;
        const nlohmann::json* argument;
    };
    std::vector<Due> due;
    for (size_t i = 0; i < asset_->tracks.size(); ++i) {
        const auto& t = asset_->tracks[i];
        GameObject* go = TargetOf(i);
        if (!go) continue;
        switch (t.type) {
        case TimelineAsset::TrackType::Activation:
            if (go->activeSelf() != ActiveAt(t, to)) go->SetActive(ActiveAt(t, to));
            break;
        case TimelineAsset::TrackType::Animation:
            if (to >= t.start) {
                t.clip->Sample(go, static_cast<float>(to - t.start));
                for (auto& e : t.clip->events) {
                    // Clip events count from the track's start: one at 0.5 in a track starting at
                    // 2 is due at 2.5. The open lower edge keeps the windows (2, 2.5] and (2.5, 3]
                    // from both sending it.
                    const double at = t.start + e.time;
                    if (at > from && at <= to) due.push_back({at, Ref<GameObject>(go), &e.function, &e.argument});
                }
            }
            break;
        case TimelineAsset::TrackType::Events:
            for (auto& s : t.signals)
                if (s.time > from && s.time <= to) due.push_back({s.time, Ref<GameObject>(go), &s.method, &s.argument});
            break;
        }
    }
    // Events of all tracks in time order; a receiver may stop this director or destroy anything.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.time < b.time; });
    // Stop clears started_, which drops the remaining events; Pause leaves it alone, so events
    // already collected still go out.
    const bool startedHere = started_;
    for (auto& d : due) {
        if (!IsAlive() || started_ != startedHere) return;
        if (d.target) MessageSender::Send(d.target.get(), *d.method, *d.argument, "Timeline " + playableAsset);
    }
}

void PlayableDirector::Update() {
    if (!playing_ || !asset_) return;
    const double dt = timeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    const double end = asset_->duration;
    double next = time_ + dt;
    if (next < end) {
        const double from = time_;
        // Set before Evaluate, so a receiver reads the new time and a Stop from one keeps its
        // reset to 0.
        time_ = next;
        Evaluate(from, next);
        return;
    }
    const double from = time_;
    switch (extrapolationMode) {
    case DirectorWrapMode::Hold:
        // Once at the end, later updates do nothing, though the director still counts as playing.
        if (from < end) {
            time_ = end;
            Evaluate(from, end);
        }
        break;
    case DirectorWrapMode::Loop:
        time_ = end;
        Evaluate(from, end);
        // An event may have paused or stopped the director, and a zero length has no remainder to
        // take. With a length of 2, a step from 1.9 by 0.3 finishes the lap and goes on at 0.2.
        if (!playing_ || end <= 0) break;
        next = std::fmod(next - end, end);
        time_ = next;
        Evaluate(-1, next);
        break;
    case DirectorWrapMode::None:
        time_ = end;
        Evaluate(from, end);
        if (playing_) Stop();
        break;
    }
}

POPTOWN_REFLECT(PlayableDirector)

} // namespace engine
