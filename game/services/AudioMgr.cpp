#include "game/services/AudioMgr.h"

#include "engine/reflect/Reflect.h"
#include "engine/audio/AudioClip.h"
#include "game/assets/ResourceMgr.h"

using engine::AudioClip;

namespace {
std::string ChangeSlash(std::string path) {
    for (auto& c : path)
        if (c == '\\') c = '/';
    return path;
}
AudioClip* LoadClip(const std::string& address) { return ResourceMgr::Instance().SyncLoadAsset<AudioClip>(address, true); }
void ReleaseClip(const AudioClip* clip) { ResourceMgr::Instance().Release(clip); }

// Holds one effect clip for its routine; the release also happens if the routine is dropped early.
struct HeldClip {
    std::string path;
    AudioClip* clip = nullptr;
    explicit HeldClip(std::string p) : path(std::move(p)) {}
    HeldClip(const HeldClip&) = delete;
    HeldClip& operator=(const HeldClip&) = delete;
    ~HeldClip() {
        if (clip) ReleaseClip(clip);
    }
};
} // namespace

void AudioMgr::Awake() {
    MonoSingleton<AudioMgr>::Awake();
    if (!audioRoot) audioRoot = engine::GameObject::Create("AudioRoot", gameObject()->transform());
    mainAudioModel = AudioModel{"", audioRoot->AddComponent<engine::AudioSource>()};
    seModel = AudioModel{"", audioRoot->AddComponent<engine::AudioSource>()};
}

void AudioMgr::OnDestroy() {
    // The music clip is held until replaced; the run's end gives it back too.
    if (!mainAudioModel.path.empty() && heldMusic_) {
        if (auto* src = mainAudioModel.source.get()) src->SetClip(nullptr);
        ReleaseClip(heldMusic_);
        heldMusic_ = nullptr;
        mainAudioModel.path.clear();
    }
}

void AudioMgr::PlayMainBGM(const std::string& path, bool loop) {
    engine::AudioSource* src = mainAudioModel.source.get();
    if (!src) return;
    src->Stop();
    if (path != mainAudioModel.path) {
        if (heldMusic_) {
            src->SetClip(nullptr);
            ReleaseClip(heldMusic_);
            heldMusic_ = nullptr;
        }
        const std::string address = ChangeSlash(path);
        heldMusic_ = LoadClip(address);
        src->SetClip(heldMusic_);
        // A failed load holds nothing, so there is nothing to give back later.
        mainAudioModel.path = src->clip() ? address : std::string();
    }
    if (src->clip()) {
        src->Play();
        src->SetLoop(loop);
    }
}

void AudioMgr::StopMainBGM() {
    if (auto* src = mainAudioModel.source.get()) src->Stop();
}

void AudioMgr::PlaySoundEffectOnce(const std::string& path, float volume, bool stopOld) {
    StartCoroutine(PlaySound(path, volume, stopOld));
}

engine::Routine AudioMgr::PlaySound(std::string path, float volume, bool stopOld) {
    engine::AudioSource* src = seModel.source.get();
    if (stopOld && src) src->Stop();
    HeldClip held{ChangeSlash(path)};
    held.clip = LoadClip(held.path);
    if (!held.clip) co_return; // the asset system logged it
    if (src) src->PlayOneShot(held.clip, volume);
    clipSeconds = engine::WaitForSeconds{held.clip->length};
    co_await clipSeconds;
}

void AudioMgr::SetMusicVolume(float percent) {
    if (auto* src = mainAudioModel.source.get()) src->SetVolume(percent / 100.0f);
}

void AudioMgr::SetFxVolume(float percent) {
    if (auto* src = seModel.source.get()) src->SetVolume(percent / 100.0f);
}

POPTOWN_REFLECT(AudioMgr)
