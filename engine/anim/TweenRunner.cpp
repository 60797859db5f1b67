#include "engine/anim/TweenRunner.h"

#include "engine/reflect/Reflect.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
Ref<TweenRunner>& Current() {
    static Ref<TweenRunner> runner;
    return runner;
}
} // namespace

void TweenRunner::Ensure() {
    if (Current()) return;
    GameObject* go = GameObject::Create("[Tweens]");
    Object::DontDestroyOnLoad(go);
    Current() = Ref<TweenRunner>(go->AddComponent<TweenRunner>());
}

void TweenRunner::Update() { Tween::StepAll(Time::deltaTime(), Time::unscaledDeltaTime()); }

void TweenRunner::OnDestroy() {
    // The runtime is being reset: tweens of the old world end with it.
    Tween::ClearAll();
}

POPTOWN_REFLECT(TweenRunner)

} // namespace engine
