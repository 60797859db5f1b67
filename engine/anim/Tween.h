#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/EnumTable.h"

namespace engine {

// Easing curves (tweeny's). OutQuad is the default, the usual choice for UI and camera moves.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine,
                  InBack, OutBack, InOutBack, OutBounce, OutElastic };
POPTOWN_ENUM(Ease, Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine,
             InBack, OutBack, InOutBack, OutBounce, OutElastic)

float Evaluate(Ease ease, float t); // 0..1 -> eased 0..1 (may overshoot for Back and Elastic)

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

// Moves or scales a transform over a duration of game time, then calls its completion callback.
// A tween whose target is destroyed ends without calling back.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    enum class Property { Position, LocalPosition, LocalScale };

    static TweenPtr Move(Transform* target, const glm::vec3& to, float duration);
    static TweenPtr LocalMove(Transform* target, const glm::vec3& to, float duration);
    static TweenPtr Scale(Transform* target, const glm::vec3& to, float duration);
    static TweenPtr Scale(Transform* target, float to, float duration) { return Scale(target, glm::vec3(to), duration); }

    Tween& SetEase(Ease e) { ease_ = e; return *this; }
    Tween& SetDelay(float seconds) { delay_ = seconds; return *this; }
    Tween& SetUpdate(bool unscaledTime) { unscaled_ = unscaledTime; return *this; }
    Tween& OnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); return *this; }

    // Ends it now; with `complete` it jumps to the end value and calls back.
    void Kill(bool complete = false);
    bool IsActive() const { return active_; }
    bool IsComplete() const { return complete_; }
    float Elapsed() const { return elapsed_; }
    float duration() const { return duration_; }
    Ease ease() const { return ease_; }

    // Kills every tween on the target; returns how many.
    static int Kill(Transform* target, bool complete = false);
    static int ActiveCount();
    // Steps every tween; the tween runner calls it once a frame.
    static void StepAll(float scaledDelta, float unscaledDelta);
    // Drops every tween without calling back.
    static void ClearAll();

    Tween(Property p, Transform* target, const glm::vec3& to, float duration);

private:
    static TweenPtr Start(Property p, Transform* target, const glm::vec3& to, float duration);
    void Step(float dt);
    void Apply(float u);
    void Finish();

    Property property_;
    Ref<Transform> target_;
    glm::vec3 from_{0}, to_{0};
    float duration_ = 0, delay_ = 0, elapsed_ = 0;
    Ease ease_ = Ease::OutQuad;
    bool unscaled_ = false, started_ = false, active_ = true, complete_ = false;
    std::function<void()> onComplete_;
};

} // namespace engine
