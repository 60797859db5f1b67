/*
 * Teleports the player after a stay on the station. Entering starts a routine that fills the
 * progress mask, opens the transfer window, takes control away, waits, and then moves the body to
 * the target. Leaving early stops the routine, clears the mask and returns control if it had been
 * taken.
 */
#include "game/home/TransStationModel.h"

#include "engine/reflect/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerSystem.h"
#include "game/ui/UIWindowMgr.h"

void TransStationModel::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    // One routine at a time: entering again starts the progress from zero.
    if (routine_) StopCoroutine(routine_);
    routine_ = StartCoroutine(DoTransPlayer(other.gameObject()->transform()));
}

void TransStationModel::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    SetMask(0);
    if (routine_) StopCoroutine(routine_);
    routine_ = 0;
    // Pushed off during the wait: the character is not left without control.
    if (controlTaken_) PlayerSystem::Instance().canControl = true;
    controlTaken_ = false;
}

engine::Routine TransStationModel::DoTransPlayer(engine::Transform* player) {
    // Held as a reference because the routine spans many frames; it is tested again before the
    // move.
    engine::Ref<engine::GameObject> body(player->gameObject());
    float t = 0;
    while (t < progressTime) {
        t += engine::Time::deltaTime();
        // With a progress time of 2 and frames of 0.5 the mask reads 0.25, 0.5, 0.75 and 1.
        SetMask(t / progressTime);
        co_await engine::NextFrame{};
    }
    UIWindowMgr::Instance().OpenUI(EWINDOWINDEX::TRANSPLAYER, EWINDOWOPENMODE::NORMAL);
    PlayerSystem::Instance().ChangeControlState(false);
    controlTaken_ = true;
    co_await engine::WaitForSeconds{waitTime};
    // Both marks are cleared before the move, so an exit caused by it finds no routine to stop.
    controlTaken_ = false;
    routine_ = 0;
    auto& hub = PlayerSystem::Instance();
    hub.canControl = true;
    if (target && body) {
        body->transform()->SetPosition(target->transform()->position());
        hub.MakePhoneVibra(0.01f);
    } else {
        engine::Log::Error("no target trans:" + gameObject()->name());
    }
}

void TransStationModel::SetMask(float value) {
    if (auto* m = progressMask.get()) m->SetValue(value);
}

POPTOWN_REFLECT(TransStationModel)
