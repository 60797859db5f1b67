#include "game/services/AudioMgr.h"

#include "engine/reflect/Reflect.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <vector>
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

// Each effect's clip is held for one clip length from its start, as PlaySound's routine holds it,
// and let go in the same frame pass; one routine holds them all instead of one routine per coin.
struct AudioMgr::HeldEffects {
    struct Held {
        double until;  // game time the effect's length is over
        int64_t frame; // the frame it started: only a later frame lets it go
        AudioClip* clip;
    };
    std::vector<Held> held; // in the order they started
    bool holding = false;   // a routine holds them

    // As a routine's wait for the clip's length is over (with the routines' tolerance).
    static bool Due(const Held& h) {
        return engine::Time::frameCount() > h.frame && engine::Time::timeAsDouble() + 1e-6 >= h.until;
    }
    bool AnyDue() const { return std::any_of(held.begin(), held.end(), Due); }
    void ReleaseDue() {
        std::erase_if(held, [](const Held& h) {
            if (!Due(h)) return false;
            ReleaseClip(h.clip);
            return true;
        });
    }
};

engine::Routine AudioMgr::HoldEffects(std::shared_ptr<HeldEffects> fx) {
    // A stopped routine (its owner gone) lets go of everything it held, as each effect's routine would.
    struct Guard {
        HeldEffects& fx;
        ~Guard() {
            for (const auto& h : fx.held) ReleaseClip(h.clip);
            fx.held.clear();
            fx.holding = false;
        }
    } guard{*fx};
    while (!fx->held.empty()) {
        co_await engine::WaitUntil{[f = fx.get()] { return f->AnyDue(); }};
        fx->ReleaseDue();
    }
}

void AudioMgr::PlaySoundEffectOnce(const std::string& path, float volume, bool stopOld) {
    // What PlaySound does, without a routine of its own; a routine that cannot start says so as before.
    if (!isActiveAndEnabled()) {
        StartCoroutine(PlaySound(path, volume, stopOld));
        return;
    }
    engine::AudioSource* src = seModel.source.get();
    if (stopOld && src) src->Stop();
    std::string slashed;
    AudioClip* clip = LoadClip(path.find('\\') == std::string::npos ? path : (slashed = ChangeSlash(path)));
    if (!clip) return; // the asset system logged it
    if (src) src->PlayOneShot(clip, volume);
    clipSeconds = engine::WaitForSeconds{clip->length};
    if (!effects_) effects_ = std::make_shared<HeldEffects>();
    effects_->held.push_back({engine::Time::timeAsDouble() + clipSeconds.seconds, engine::Time::frameCount(), clip});
    if (!effects_->holding) {
        effects_->holding = true;
        StartCoroutine(HoldEffects(effects_));
    }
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
