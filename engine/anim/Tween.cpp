/*
 * Keeps a shared list of running tweens and advances them on each StepAll. A tween waits out its
 * delay, reads its start value, then writes eased values to the target until Finish sets the end
 * value and runs the callback. The list holds shared pointers, so a tween runs on when its maker
 * drops the handle; ended ones are marked inactive and swept at the end of StepAll.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <tweeny.h>
#include <vector>

#include "engine/anim/TweenRunner.h"

namespace engine {
namespace {
std::vector<TweenPtr>& All() {
    static std::vector<TweenPtr> tweens;
    return tweens;
}
} // namespace

float Evaluate(Ease ease, float t) {
    using E = tweeny::easing;
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear: return E::linear.run(t, 0.0f, 1.0f);
    case Ease::InQuad: return E::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuad: return E::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuad: return E::quadraticInOut.run(t, 0.0f, 1.0f);
    case Ease::InCubic: return E::cubicIn.run(t, 0.0f, 1.0f);
    case Ease::OutCubic: return E::cubicOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCubic: return E::cubicInOut.run(t, 0.0f, 1.0f);
    case Ease::InSine: return E::sinusoidalIn.run(t, 0.0f, 1.0f);
    case Ease::OutSine: return E::sinusoidalOut.run(t, 0.0f, 1.0f);
    case Ease::InOutSine: return E::sinusoidalInOut.run(t, 0.0f, 1.0f);
    case Ease::InBack: return E::backIn.run(t, 0.0f, 1.0f);
    case Ease::OutBack: return E::backOut.run(t, 0.0f, 1.0f);
    case Ease::InOutBack: return E::backInOut.run(t, 0.0f, 1.0f);
    case Ease::OutBounce: return E::bounceOut.run(t, 0.0f, 1.0f);
    case Ease::OutElastic: return E::elasticOut.run(t, 0.0f, 1.0f);
    }
    return t;
}

Tween::Tween(Property p, Transform* target, const glm::vec3& to, float duration)
    : property_(p), target_(target), to_(to), duration_(std::max(duration, 0.0f)) {}

TweenPtr Tween::Start(Property p, Transform* target, const glm::vec3& to, float duration) {
    auto t = std::make_shared<Tween>(p, target, to, duration);
    // A null target still gives a usable handle for setting options, but one that is already
    // inactive: it never steps and never calls back.
    if (!target) {
        t->active_ = false;
        return t;
    }
    TweenRunner::Ensure();
    // Nothing here ends an earlier tween on the same target; when both move one property, the
    // newer writes last in each StepAll.
    All().push_back(t);
    return t;
}

TweenPtr Tween::Move(Transform* target, const glm::vec3& to, float d) { return Start(Property::Position, target, to, d); }
TweenPtr Tween::LocalMove(Transform* target, const glm::vec3& to, float d) { return Start(Property::LocalPosition, target, to, d); }
TweenPtr Tween::Scale(Transform* target, const glm::vec3& to, float d) { return Start(Property::LocalScale, target, to, d); }

void Tween::Apply(float u) {
    Transform* t = target_.get();
    if (!t) return;
    const glm::vec3 v = from_ + (to_ - from_) * u;
    switch (property_) {
    case Property::Position: t->SetPosition(v); break;
    case Property::LocalPosition: t->SetLocalPosition(v); break;
    case Property::LocalScale: t->SetLocalScale(v); break;
    }
}

void Tween::Step(float dt) {
    if (!active_) return;
    if (!target_) {
        active_ = false; // the target went away: no callback
        return;
    }
    if (delay_ > 0) {
        delay_ -= dt;
        if (delay_ > 0) return;
        // Time beyond the delay goes into the motion: 0.1 left and a step of 0.25 moves the tween
        // on by 0.15.
        dt = -delay_;
        delay_ = 0;
    }
    if (!started_) {
        // The start value is read when the tween starts moving, not when it was made.
        started_ = true;
        Transform* t = target_.get();
        from_ = property_ == Property::Position ? t->position()
                : property_ == Property::LocalPosition ? t->localPosition() : t->localScale();
    }
    elapsed_ = std::min(elapsed_ + dt, duration_);
    // A zero duration fails this test on the first step, so it goes to Finish without dividing by
    // zero.
    if (elapsed_ < duration_) {
        Apply(Evaluate(ease_, elapsed_ / duration_));
        return;
    }
    Finish();
}

void Tween::Finish() {
    // Kill(true) can land here during the delay, before Step has read a start value.
    if (!started_ && target_) {
        Transform* t = target_.get();
        from_ = property_ == Property::Position ? t->position()
                : property_ == Property::LocalPosition ? t->localPosition() : t->localScale();
        started_ = true;
    }
    Apply(1);
    // Inactive before the callback, so a Kill from inside it cannot finish this tween twice.
    active_ = false;
    complete_ = true;
    if (onComplete_) {
        auto fn = std::move(onComplete_); // the callback may start new tweens
        fn();
    }
}

void Tween::Kill(bool complete) {
    if (!active_) return;
    if (complete && target_) return Finish();
    active_ = false;
}

int Tween::Kill(Transform* target, bool complete) {
    int n = 0;
    // A copy, because completion callbacks may add tweens to the list during the loop. The active
    // check comes at each one's turn, so those a callback already ended are not counted.
    std::vector<TweenPtr> snapshot = All();
    for (auto& t : snapshot)
        if (t->active_ && t->target_.get() == target) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

int Tween::ActiveCount() {
    return static_cast<int>(std::count_if(All().begin(), All().end(), [](const TweenPtr& t) { return t->active_; }));
}

void Tween::StepAll(float scaledDelta, float unscaledDelta) {
    // Tweens made by a callback start stepping on the next frame.
    std::vector<TweenPtr> snapshot = All();
    for (auto& t : snapshot) t->Step(t->unscaled_ ? unscaledDelta : scaledDelta);
    std::erase_if(All(), [](const TweenPtr& t) { return !t->active_; });
}

void Tween::ClearAll() {
    // Marked as well as dropped: a StepAll under way still holds them in its snapshot, and Step
    // skips inactive tweens.
    for (auto& t : All()) t->active_ = false;
    All().clear();
}

} // namespace engine
