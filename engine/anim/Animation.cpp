/*
 * Plays clips by name on the component's own object tree. LoadClips turns the configured addresses
 * into clip pointers, both Play overloads pick one of them, and Update moves time_ forward through
 * AnimationClip::Advance and writes the pose with Sample. While playing_ is null, Update puts its
 * own pass to sleep, so each Play has to wake it again.
 */
#include "engine/anim/Animation.h"

#include "engine/reflect/Reflect.h"
#include "engine/anim/AnimationClip.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

void Animation::LoadClips() {
    // Addresses set after waking (by code) are picked up on the next play.
    auto add = [this](const std::string& address) -> const AnimationClip* {
        if (address.empty()) return nullptr;
        // loaded_ and all_ grow together, so index i means the same clip in both. An address
        // already held is not loaded again and needs just one Release.
        for (size_t i = 0; i < loaded_.size(); ++i)
            if (loaded_[i] == address) return all_[i];
        const AnimationClip* c = AssetDatabase::Load<AnimationClip>(address);
        if (!c) return nullptr;
        loaded_.push_back(address);
        all_.push_back(c);
        return c;
    };
    default_ = add(clip);
    for (auto& a : clips) add(a);
}

const AnimationClip* Animation::Find(const std::string& name) const {
    for (auto* c : all_)
        if (c->name == name) return c;
    return nullptr;
}

void Animation::Awake() { LoadClips(); }

void Animation::OnEnable() {
    if (playAutomatically && default_) Play();
}

void Animation::OnDisable() { Stop(); }

void Animation::Play() {
    LoadClips();
    // LoadClips resets default_ from clip on each call, so with clip empty the first loaded clip
    // has to stand in again.
    if (!default_ && !all_.empty()) default_ = all_.front();
    playing_ = default_;
    time_ = -1;
    SetPassAwake(kUpdatePass, true);
}

bool Animation::Play(const std::string& name) {
    LoadClips();
    const AnimationClip* c = Find(name);
    if (!c) return false;
    playing_ = c;
    time_ = -1;
    SetPassAwake(kUpdatePass, true);
    return true;
}

void Animation::Stop() {
    playing_ = nullptr;
    time_ = -1;
}

bool Animation::IsPlaying(const std::string& name) const { return playing_ && playing_->name == name; }

void Animation::Update() {
    const AnimationClip* c = playing_;
    if (!c) return SetPassAwake(kUpdatePass, false); // until Play
    bool finished = false;
    const float t = c->Advance(gameObject(), time_, Time::deltaTime() * speed, c->loop, finished);
    if (playing_ != c) return; // an event played another clip or stopped this one
    time_ = t;
    c->Sample(gameObject(), t);
    if (finished) playing_ = nullptr;
}

void Animation::OnDestroy() {
    playing_ = nullptr;
    all_.clear();
    // One Release for each successful Load, after the pointers to the clips are dropped.
    for (auto& a : loaded_) AssetDatabase::Release<AnimationClip>(a);
    loaded_.clear();
}

POPTOWN_REFLECT(Animation)

} // namespace engine
