/*
 * Plays one main voice, which can loop, and overlapping one-shots through the current audio
 * backend. The source keeps voice ids, zero meaning no main voice, and asks the backend whether
 * they still sound. Awake loads the clip, Start may play it, disabling silences everything, and
 * OnDestroy gives the clip back.
 */
#include "engine/audio/AudioSource.h"

#include "engine/reflect/Reflect.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"

namespace engine {

AudioSource::~AudioSource() {
    // The backend outlives sources; a destroyed source falls silent.
    auto& b = Audio::Backend();
    if (main_) b.Stop(main_);
    for (auto& s : shots_) b.Stop(s.voice);
}

void AudioSource::SetClip(AudioClip* c) {
    // Setting the same clip again leaves its voice sounding; a different one, or null, stops the
    // main voice but not the one-shots.
    if (c && c == clip()) return;
    if (main_) {
        Audio::Backend().Stop(main_);
        main_ = 0;
    }
    clip_ = c ? c->weak_from_this() : std::weak_ptr<AudioClip>();
}

void AudioSource::SetVolume(float v) {
    volume = v < 0 ? 0 : (v > 1 ? 1 : v);
    ApplyGain();
}

void AudioSource::SetLoop(bool on) {
    loop = on;
    if (main_) Audio::Backend().SetLoop(main_, on);
}

void AudioSource::SetMute(bool on) {
    mute = on;
    ApplyGain();
}

void AudioSource::ApplyGain() {
    auto& b = Audio::Backend();
    if (main_) b.SetGain(main_, Gain(1));
    // Each shot stored its scale when it started, so its gain can be worked out again here.
    for (auto& s : shots_) b.SetGain(s.voice, Gain(s.scale));
}

void AudioSource::Reap() {
    auto& b = Audio::Backend();
    std::erase_if(shots_, [&b](const Shot& s) { return !b.IsPlaying(s.voice); });
}

void AudioSource::Play() {
    auto& b = Audio::Backend();
    if (main_) b.Stop(main_);
    main_ = 0;
    if (AudioClip* c = clip()) main_ = b.Start(*c, Gain(1), loop);
}

void AudioSource::Stop() {
    auto& b = Audio::Backend();
    if (main_) b.Stop(main_);
    main_ = 0;
    for (auto& s : shots_) b.Stop(s.voice);
    shots_.clear();
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
    if (!c) return;
    // Finished shots are dropped first, which keeps the list from growing with each sound.
    Reap();
    if (VoiceId v = Audio::Backend().Start(*c, Gain(volumeScale), false)) shots_.push_back({v, volumeScale});
}

bool AudioSource::isPlaying() const { return main_ && Audio::Backend().IsPlaying(main_); }

int AudioSource::oneShotsPlaying() const {
    int n = 0;
    for (auto& s : shots_) n += Audio::Backend().IsPlaying(s.voice);
    return n;
}

float AudioSource::time() const { return main_ ? Audio::Backend().Position(main_) : 0; }

void AudioSource::Awake() {
    if (clipAddress.empty()) return;
    if (AudioClip* c = AssetDatabase::Load<AudioClip>(clipAddress)) {
        // Set only after a successful load, so OnDestroy releases the address that was loaded even
        // if clipAddress has changed since.
        held_ = clipAddress;
        SetClip(c);
    }
}

void AudioSource::OnDestroy() {
    Stop();
    if (!held_.empty()) AssetDatabase::Release<AudioClip>(held_);
    held_.clear();
}

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

POPTOWN_REFLECT(AudioSource)

} // namespace engine
