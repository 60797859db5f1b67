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
    v.id = ++next_;
    v.clip = clip.name;
    v.length = clip.length;
    v.gain = gain;
    v.loop = loop;
    v.started = Now();
    voices_[v.id] = v;
    if (history_.size() >= historyLimit) history_.erase(history_.begin(), history_.begin() + historyLimit / 2);
    history_.push_back(clip.name);
    ++started_;
    return v.id;
}

std::vector<std::string> NullAudio::ClipsSince(size_t mark) const {
    const size_t n = std::min(started_ - std::min(mark, started_), history_.size());
    return {history_.end() - static_cast<std::ptrdiff_t>(n), history_.end()};
}

const NullAudio::Voice* NullAudio::Find(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

void NullAudio::Stop(VoiceId voice) { voices_.erase(voice); }

void NullAudio::SetGain(VoiceId voice, float gain) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.gain = gain;
}

void NullAudio::SetLoop(VoiceId voice, bool loop) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = loop;
}

bool NullAudio::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && (v->loop || Now() - v->started < v->length);
}

float NullAudio::Position(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v || v->length <= 0) return 0;
    const double t = Now() - v->started;
    return static_cast<float>(v->loop ? std::fmod(t, v->length) : std::min<double>(t, v->length));
}

void NullAudio::Update() {
    std::erase_if(voices_, [this](const auto& kv) { return !IsPlaying(kv.first); });
}

std::vector<NullAudio::Voice> NullAudio::Playing() const {
    std::vector<Voice> out;
    for (auto& [id, v] : voices_)
        if (IsPlaying(id)) out.push_back(v);
    return out;
}

} // namespace engine
