#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing but keeps time: a voice sounds for its clip's length of real time (the manual
// clock in headless runs), so waits and "is playing" behave as with a device.
class NullAudio final : public AudioBackend {
public:
    struct Voice {
        VoiceId id = 0;
        std::string clip;
        float length = 0;
        float gain = 1;
        bool loop = false;
        double started = 0;
        bool stopped = false;
    };

    const char* name() const override { return "null"; }
    VoiceId Start(const AudioClip& clip, float gain, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    void Update() override;

    // Voices still sounding, oldest first (tests listen here).
    std::vector<Voice> Playing() const;
    // The clips of the last historyLimit voices started, in order (a long session must not grow).
    static constexpr size_t historyLimit = 256;
    const std::vector<std::string>& History() const { return history_; }
    // Every voice ever started: a mark to count from that stays right when the history drops its oldest half.
    size_t startedCount() const { return started_; }
    // The clips started since startedCount() was `mark`, as far back as the history reaches.
    std::vector<std::string> ClipsSince(size_t mark) const;

private:
    const Voice* Find(VoiceId id) const;
    Voice* Find(VoiceId id) { return const_cast<Voice*>(std::as_const(*this).Find(id)); }
    static bool Sounding(const Voice& v, double now) { return v.loop || now - v.started < v.length; }
    std::vector<Voice> voices_; // by id, ascending (ids only grow)
    std::vector<std::string> history_;
    VoiceId next_ = 0;
    size_t started_ = 0;
};

} // namespace engine
