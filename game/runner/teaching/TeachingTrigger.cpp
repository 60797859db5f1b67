#include "game/runner/teaching/TeachingTrigger.h"

#include "engine/reflect/Reflect.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/runner/character/Control.h"
#include "game/runner/track/PlateSystem.h"

namespace {
Control* Runner(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return nullptr;
    return other.gameObject()->GetComponent<Control>();
}
} // namespace

void TeachingTrigger::PlayCube(const char* clip) {
    if (!TeachingCube) return;
    // A clip already playing runs on: the stay callback asks again every step.
    if (auto* anim = TeachingCube->GetComponent<engine::Animation>(); anim && !anim->IsPlaying(clip)) anim->Play(clip);
}

void TeachingTrigger::Release(engine::Collider& other) {
    if (Control* c = Runner(other)) PlateSystem::Instance().speed = static_cast<float>(c->battleSpeed);
    PlayCube("TeachingCubeExit");
}

void TeachingTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    PlateSystem::Instance().speed = crawlSpeed;
    // The hint is a screen overlay now: it shows while the track waits for the move.
    PlayCube("TeachingCubeEnter");
}

void TeachingTrigger::OnTriggerStay(engine::Collider& other) {
    if (Control* c = Runner(other); c && Taught(other, *c)) Release(other);
}

void TeachingTrigger::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject()->CompareTag("Player")) Release(other);
}

POPTOWN_REFLECT(TeachingTrigger)
