#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ReflectDecl.h"

namespace engine {

class AnimationClip;

// A simple clip player: named clips (assets by address) played on its own object tree.
class Animation : public Behaviour {
public:
    std::string clip;               // the default clip's address
    std::vector<std::string> clips; // further clips, played by name
    bool playAutomatically = true;
    float speed = 1;

    // The default clip from its start.
    void Play();
    // The clip with this name (its "name" or file stem); false when there is none.
    bool Play(const std::string& name);
    void Stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(const std::string& name) const;
    float time() const { return time_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    POPTOWN_COMPONENT_DECL(Animation, Behaviour, clip, clips, playAutomatically, speed, Stop)

private:
    void LoadClips();
    const AnimationClip* Find(const std::string& name) const;

    std::vector<std::string> loaded_; // addresses held
    std::vector<const AnimationClip*> all_;
    const AnimationClip* default_ = nullptr;
    const AnimationClip* playing_ = nullptr;
    float time_ = -1;
};

} // namespace engine
