#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/reflect/ReflectDecl.h"
#include "game/core/MonoSingleton.h"

// The game's sound: one music channel (a single clip, looping or not) and one effects channel
// on which one-shot effects overlap. Clips come from the asset system and go back to it.
class AudioMgr : public MonoSingleton<AudioMgr> {
public:
    struct AudioModel {
        std::string path; // the clip loaded on this channel (music only)
        engine::Ref<engine::AudioSource> source;
    };

    engine::Ref<engine::GameObject> audioRoot;
    AudioModel mainAudioModel;
    AudioModel seModel;
    engine::WaitForSeconds clipSeconds{0}; // the wait of the last effect started

    void Awake() override;
    void OnDestroy() override;

    void PlayMainBGM(const std::string& path, bool loop);
    void StopMainBGM();
    void PlaySoundEffectOnce(const std::string& path, float volume = 1, bool stopOld = false);
    engine::Routine PlaySound(std::string path, float volume, bool stopOld);
    engine::AudioSource* GetMainAudio() const { return mainAudioModel.source.get(); }
    void SetMusicVolume(float percent);
    void SetFxVolume(float percent);

    POPTOWN_COMPONENT_DECL(AudioMgr, MonoSingleton<AudioMgr>, audioRoot)

private:
    struct HeldEffects;
    engine::AudioClip* heldMusic_ = nullptr; // the one reference the music channel holds
    // The effects of PlaySoundEffectOnce still within their length, held by one routine for all.
    std::shared_ptr<HeldEffects> effects_;
    // A member, not static: as a static coroutine, clang with -fsanitize=undefined (the fuzz build)
    // fails to assemble it ("Cannot represent a difference across sections").
    engine::Routine HoldEffects(std::shared_ptr<HeldEffects> fx);
};
