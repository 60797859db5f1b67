#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Behaviour.h"
#include "engine/reflect/ReflectDecl.h"

namespace engine {

class AudioClip;

// A sound player on an object: one clip played or looped, plus any number of overlapping one-shots.
// Volume and mute apply to everything still sounding; Stop cuts the one-shots too.
class AudioSource : public Behaviour {
public:
    float volume = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    std::string clipAddress; // a clip configured in content: loaded on waking, held while the source lives

    ~AudioSource() override;

    // The clip reads null once its asset has been dropped.
    AudioClip* clip() const { return clip_.lock().get(); }
    void SetClip(AudioClip* clip);
    void SetVolume(float v);
    void SetLoop(bool on);
    void SetMute(bool on);

    // From the start; a clip already playing restarts.
    void Play();
    void Stop();
    // Plays `clip` once at volume × `volumeScale`, overlapping whatever sounds.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1);

    bool isPlaying() const;         // the main clip
    int oneShotsPlaying() const;    // one-shots still sounding
    float time() const;             // seconds into the main clip

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    POPTOWN_COMPONENT_DECL(AudioSource, Behaviour, volume, loop, mute, playOnAwake, clipAddress, Play, Stop)

private:
    struct Shot {
        VoiceId voice;
        float scale;
    };
    float Gain(float scale) const { return mute ? 0.0f : volume * scale; }
    void ApplyGain();
    void Reap();

    std::weak_ptr<AudioClip> clip_;
    std::string held_; // clipAddress as loaded
    VoiceId main_ = 0;
    std::vector<Shot> shots_;
};

} // namespace engine
