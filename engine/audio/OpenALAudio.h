#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioData;

// OpenAL Soft: one AL source per voice, one AL buffer per clip's samples, kept while a voice uses it.
class OpenALAudio final : public AudioBackend {
public:
    // Null (with a log line) when no device or context can be opened.
    static std::unique_ptr<OpenALAudio> Open();
    // The same without logging (callable from any thread): null with `why` set.
    static std::unique_ptr<OpenALAudio> TryOpen(std::string& why);
    ~OpenALAudio() override;

    const char* name() const override { return "openal"; }
    VoiceId Start(const AudioClip& clip, float gain, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    void SetPaused(bool paused) override;
    void Update() override;

private:
    struct Buffer {
        std::weak_ptr<AudioData> data;
        unsigned int id = 0;
        int users = 0;
    };
    struct Voice {
        unsigned int source = 0;
        std::shared_ptr<AudioData> data; // keeps the samples while the voice sounds
        int frequency = 0;
    };
    OpenALAudio(void* device, void* context) : device_(device), context_(context) {}
    unsigned int BufferFor(const AudioClip& clip);
    void Free(VoiceId id);

    void* device_;
    void* context_;
    std::map<const AudioData*, Buffer> buffers_;
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 0;
};

} // namespace engine
