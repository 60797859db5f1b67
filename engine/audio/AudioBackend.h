#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioClip;
using VoiceId = uint64_t;

// Where sound goes: a voice is one clip sounding once or looping. AudioSource maps onto voices.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // 0 when the voice cannot start. `gain` may exceed 1 (one-shots with a volume scale).
    virtual VoiceId Start(const AudioClip& clip, float gain, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Seconds into the clip.
    virtual float Position(VoiceId voice) const = 0;
    // Holds every voice where it is (the window went away) or lets them go on.
    virtual void SetPaused(bool paused) { (void)paused; }
    // Once a frame: reaps finished voices.
    virtual void Update() {}
};

// The process's backend: the null backend until the app opens a device.
class Audio {
public:
    static AudioBackend& Backend();
    // Tries OpenAL; on failure logs why and keeps (or returns to) the null backend. True with OpenAL.
    // Takes the device BeginOpeningDevice opened, once it is open.
    static bool OpenDevice();
    // Starts opening the device on another thread (a sound server can take milliseconds to answer)
    // while the caller does other start-up work; the backend stays the same until OpenDevice.
    static void BeginOpeningDevice();
    // Also closes an open device, or one still being opened (the app calls it when it quits).
    static void UseNull();
    static void Set(std::unique_ptr<AudioBackend> backend);
};

} // namespace engine
