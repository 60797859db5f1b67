/*
 * Runs the state machine of a controller and plays the current state's clip on the avatar. Each
 * Update first takes at most one transition, then advances and samples the clip of the current
 * state, loading it on first use. Parameters of all kinds are kept as floats in params_, with 0 as
 * false, written by the setters and read by TryTransitions. State changes go through Enter, which
 * also calls the onStateEnter listeners, so those can run inside Awake, Play and Update.
 */
#include "engine/anim/Animator.h"

#include "engine/reflect/Reflect.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void Animator::Awake() {
    if (controller.empty() || ctrl_) return;
    ctrl_ = AssetDatabase::Load<AnimatorController>(controller);
    if (!ctrl_) return;
    held_.push_back(controller);
    for (auto& p : ctrl_->parameters) {
        Kind k = p.type == AnimatorController::ParamType::Bool      ? Kind::Bool
                 : p.type == AnimatorController::ParamType::Trigger ? Kind::Trigger
                 : p.type == AnimatorController::ParamType::Float   ? Kind::Float
                                                                    : Kind::Int;
        // Filled before Enter, because onStateEnter listeners may read parameters. Declared
        // defaults replace values set before waking.
        params_[p.name] = {k, p.value};
    }
    if (!ctrl_->defaultState.empty()) Enter(ctrl_->defaultState);
}

void Animator::OnDestroy() {
    clips_.clear();
    ctrl_ = nullptr;
    for (auto& a : held_) {
        if (a == controller) AssetDatabase::Release<AnimatorController>(a);
        else AssetDatabase::Release<AnimationClip>(a);
    }
    held_.clear();
}

Animator::Param* Animator::Lookup(const std::string& name, Kind kind) {
    auto it = params_.find(name);
    if (it == params_.end()) {
        // A controller declares its parameters; a bare animator takes any name.
        if (ctrl_) {
            Log::Warning("Animator: parameter '" + name + "' does not exist on " + gameObject()->name());
            return nullptr;
        }
        // The first setter fixes the kind: after SetBool, SetFloat with the same name is refused
        // below.
        it = params_.emplace(name, Param{kind, 0}).first;
    }
    if (it->second.kind != kind) {
        Log::Warning("Animator: parameter '" + name + "' has another type on " + gameObject()->name());
        return nullptr;
    }
    return &it->second;
}

const Animator::Param* Animator::Lookup(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? nullptr : &it->second;
}

void Animator::Set(const std::string& name, Kind kind, float value) {
    if (Param* p = Lookup(name, kind)) p->value = value;
}

void Animator::SetBool(const std::string& name, bool value) { Set(name, Kind::Bool, value ? 1.0f : 0.0f); }
bool Animator::GetBool(const std::string& name) const {
    const Param* p = Lookup(name);
    return p && p->value != 0;
}
void Animator::SetTrigger(const std::string& name) { Set(name, Kind::Trigger, 1); }
void Animator::ResetTrigger(const std::string& name) { Set(name, Kind::Trigger, 0); }
bool Animator::GetTrigger(const std::string& name) const { return GetBool(name); }
void Animator::SetFloat(const std::string& name, float value) { Set(name, Kind::Float, value); }
float Animator::GetFloat(const std::string& name) const {
    const Param* p = Lookup(name);
    return p ? p->value : 0;
}
void Animator::SetInteger(const std::string& name, int value) { Set(name, Kind::Int, static_cast<float>(value)); }
int Animator::GetInteger(const std::string& name) const { return static_cast<int>(GetFloat(name)); }

GameObject* Animator::animatedRoot() const { return avatar ? avatar.get() : gameObject(); }

const AnimationClip* Animator::ClipOf(const std::string& state) {
    if (auto it = clips_.find(state); it != clips_.end()) return it->second;
    const AnimatorController::State* s = ctrl_ ? ctrl_->FindState(state) : nullptr;
    const AnimationClip* c = nullptr;
    // held_ gets an entry for each load, also when two states share a clip, so that OnDestroy
    // releases as often as this loads.
    if (s && !s->clip.empty() && (c = AssetDatabase::Load<AnimationClip>(s->clip))) held_.push_back(s->clip);
    // A null is kept too, so a state without a clip is not looked up or loaded again each frame.
    clips_[state] = c;
    return c;
}

void Animator::Enter(const std::string& state) {
    state_ = state;
    time_ = -1;
    finished_ = false;
    // Comes last, so a listener sees the new state and may call Play itself without its values
    // being overwritten.
    onStateEnter.Invoke(state);
}

void Animator::Play(const std::string& state) {
    if (ctrl_ && !ctrl_->FindState(state)) {
        Log::Warning("Animator: no state '" + state + "' on " + gameObject()->name());
        return;
    }
    Enter(state);
}

float Animator::normalizedTime() const {
    // Reads clips_ without loading, so the result is 0 until Update has first fetched the state's
    // clip.
    auto it = clips_.find(state_);
    const AnimationClip* c = it == clips_.end() ? nullptr : it->second;
    if (!c || c->length <= 0) return finished_ ? 1.0f : 0.0f;
    return std::max(time_, 0.0f) / c->length;
}

bool Animator::TryTransitions() {
    if (!ctrl_) return false;
    // List order is priority: the first transition that passes is taken.
    for (auto& t : ctrl_->transitions) {
        const bool fromHere = t.from == state_ || (t.from == "Any" && t.to != state_);
        if (!fromHere) continue;
        // With length 2, time 1 gives 0.5, so an exitTime of 0.75 waits until time 1.5. finished_
        // lets a play that has ended pass whatever exitTime says.
        if (t.exitTime >= 0 && normalizedTime() < t.exitTime && !finished_) continue;
        bool ok = true;
        for (auto& c : t.conditions) {
            const Param* p = Lookup(c.parameter);
            // A missing parameter counts as 0, so IfNot passes and If does not.
            const float v = p ? p->value : 0;
            if (c.mode == "If") ok = v != 0;
            else if (c.mode == "IfNot") ok = v == 0;
            else if (c.mode == "Greater") ok = v > c.threshold;
            else if (c.mode == "Less") ok = v < c.threshold;
            else if (c.mode == "Equals") ok = v == c.threshold;
            else ok = false;
            if (!ok) break;
        }
        if (!ok) continue;
        // Cleared before Enter, so a trigger that a listener sets again is kept.
        for (auto& c : t.conditions)
            if (auto it = params_.find(c.parameter); it != params_.end() && it->second.kind == Kind::Trigger)
                it->second.value = 0; // a trigger is used up by the transition it fires
        Enter(t.to);
        return true;
    }
    return false;
}

void Animator::Update() {
    if (!ctrl_) return SetPassAwake(kUpdatePass, false); // only Awake loads one
    TryTransitions();
    // Listeners run by TryTransitions may have destroyed this component, and OnDestroy sets ctrl_
    // to null.
    if (state_.empty() || !ctrl_) return;
    const AnimationClip* c = ClipOf(state_);
    const AnimatorController::State* s = ctrl_->FindState(state_);
    if (!c || !s) return;
    const std::string entered = state_;
    bool finished = false; // the state decides looping, not the clip
    // Both speeds multiply: 0.02 s at speed 2 and state speed 0.5 advances 0.02 s. A negative
    // product counts as 0 in Advance.
    const float t = c->Advance(animatedRoot(), time_, Time::deltaTime() * speed * s->speed, s->loop, finished);
    if (state_ != entered) return; // an event moved the machine on
    time_ = t;
    finished_ = finished_ || finished;
    // Also runs after the end of a play that does not loop, which holds the last pose.
    c->Sample(animatedRoot(), t);
}

POPTOWN_REFLECT(Animator)

} // namespace engine
