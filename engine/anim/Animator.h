#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/reflect/ReflectDecl.h"

namespace engine {

class AnimationClip;
class AnimatorController;

// Named bool, trigger, float and int parameters driving a small state machine whose states play
// clips on the avatar (the animated tree; its own object when unset). Without a controller the
// parameters and Play(state) still work, so game logic runs on bare objects.
class Animator : public Behaviour {
public:
    std::string controller; // address of the controller JSON
    Ref<GameObject> avatar;
    float speed = 1;

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(const std::string& name) const; // set and not yet used by a transition
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;

    // Enters the state at once, from its start.
    void Play(const std::string& state);
    const std::string& currentState() const { return state_; }
    bool IsInState(const std::string& state) const { return state_ == state; }
    float normalizedTime() const;

    GameObject* animatedRoot() const;

    Event<const std::string&> onStateEnter;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    POPTOWN_COMPONENT_DECL(Animator, Behaviour, controller, avatar, speed, SetTrigger)

private:
    enum class Kind { Bool, Trigger, Float, Int };
    struct Param {
        Kind kind;
        float value;
    };
    Param* Lookup(const std::string& name, Kind kind);
    const Param* Lookup(const std::string& name) const;
    void Set(const std::string& name, Kind kind, float value);
    bool TryTransitions();
    void Enter(const std::string& state);
    const AnimationClip* ClipOf(const std::string& state);

    std::map<std::string, Param> params_;
    const AnimatorController* ctrl_ = nullptr;
    std::map<std::string, const AnimationClip*> clips_; // by state
    std::vector<std::string> held_;                      // clip addresses loaded
    std::string state_;
    float time_ = -1;
    bool finished_ = false;
};

} // namespace engine
