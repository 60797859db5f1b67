/*
 * Simulates playback with a list of voices and the real-time clock. Start appends a voice stamped
 * with the current time; the queries find it by id and compare its age with its length. Update
 * drops ended voices, while the names of started clips stay in a separate, bounded history.
 */
#include "engine/audio/NullAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
double Now() { return Time::realtimeSinceStartupAsDouble(); }
} // namespace

VoiceId NullAudio::Start(const AudioClip& clip, float gain, bool loop) {
    // Ended voices go here too: nothing else may call Update, and one-shots would pile up.
    Update();
    Voice v;
    // The first id is 1 and ids only grow, so appending keeps voices_ sorted for the binary search
    // in Find.
    v.id = ++next_;
    v.clip = clip.name;
    v.length = clip.length;
    v.gain = gain;
    v.loop = loop;
    v.started = Now();
    voices_.push_back(std::move(v));
    // The 257th start drops 128 names and leaves 129, so the shifting erase runs once per 128
    // starts.
    if (history_.size() >= historyLimit) history_.erase(history_.begin(), history_.begin() + historyLimit / 2);
    history_.push_back(clip.name);
    ++started_;
    return v.id;
}

std::vector<std::string> NullAudio::ClipsSince(size_t mark) const {
    // The inner min keeps a mark beyond started_ from wrapping the unsigned difference. After 300
    // starts 172 names are held: mark 290 gives 10, mark 100 gives 172.
    const size_t n = std::min(started_ - std::min(mark, started_), history_.size());
    return {history_.end() - static_cast<std::ptrdiff_t>(n), history_.end()};
}

const NullAudio::Voice* NullAudio::Find(VoiceId id) const {
    auto it = std::lower_bound(voices_.begin(), voices_.end(), id, [](const Voice& v, VoiceId i) { return v.id < i; });
    return it == voices_.end() || it->id != id ? nullptr : &*it;
}

void NullAudio::Stop(VoiceId voice) {
    if (const Voice* v = Find(voice)) voices_.erase(voices_.begin() + (v - voices_.data()));
}

void NullAudio::SetGain(VoiceId voice, float gain) {
    if (Voice* v = Find(voice)) v->gain = gain;
}

void NullAudio::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = Find(voice)) v->loop = loop;
}

bool NullAudio::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && Sounding(*v, Now());
}

float NullAudio::Position(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v || v->length <= 0) return 0;
    const double t = Now() - v->started;
    // Five seconds into a 2 second clip this is 1 when looping, else 2.
    return static_cast<float>(v->loop ? std::fmod(t, v->length) : std::min<double>(t, v->length));
}

void NullAudio::Update() {
    const double now = Now();
    std::erase_if(voices_, [now](const Voice& v) { return !Sounding(v, now); });
}

std::vector<NullAudio::Voice> NullAudio::Playing() const {
    const double now = Now();
    std::vector<Voice> out;
    for (auto& v : voices_)
        if (Sounding(v, now)) out.push_back(v);
    return out;
}

} // namespace engine
