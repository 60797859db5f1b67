/*
 * Sets the home up when SceneMgr signals the arrival. Awake subscribes ActiveEnter to that signal
 * and keeps the token, and OnDestroy uses the token to unsubscribe. ActiveEnter creates the
 * controller under this object before it initialises the character and aims the camera, and it
 * ends the cut-scene last.
 */
#include "game/arrival/EnterHome.h"

#include "engine/reflect/Reflect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/assets/ResourceMgr.h"
#include "game/arrival/EnterHomeReaction.h"
#include "game/home/CameraFollow.h"
#include "game/runner/character/Control.h"
#include "game/services/AudioMgr.h"
#include "game/ui/SceneMgr.h"
#include "game/ui/UIWindowMgr.h"

void EnterHome::Awake() {
    // An instance that fails to register never subscribes, so it does not answer the arrival.
    if (!RegisterInstance()) return;
    if (auto* scenes = SceneMgr::Instance.get()) arrivalToken_ = scenes->onHomeArrival.Add([this] { ActiveEnter(); });
}

void EnterHome::OnDestroy() {
    // The subscribed callback captures this, so it must not outlive the object.
    if (auto* scenes = SceneMgr::Instance.get()) scenes->onHomeArrival.Remove(arrivalToken_);
}

void EnterHome::ActiveEnter() {
    UIWindowMgr::Instance().OpenUI(EWINDOWINDEX::Home, EWINDOWOPENMODE::NORMAL);
    engine::GameObject* ins = ResourceMgr::Instance().SyncInstantiatePrefab(controllerPath, transform());
    if (ins) {
        controller = engine::Ref<Control>(ins->GetComponent<Control>());
        ins->transform()->SetLocalPosition({0, 0, 0});
    }
    if (auto* audio = AudioMgr::Instance.get()) audio->PlayMainBGM(homeMusic, true);
    if (auto* c = controller.get()) c->InitChar();
    // If the prefab did not load, the camera keeps the target it had.
    if (auto* cam = engine::Camera::main())
        if (auto* follow = cam->GetComponent<CameraFollow>(); follow && ins) follow->target = ins;
    if (auto* react = homeReact.get()) react->OnTimelineEnd();
}

POPTOWN_REFLECT(EnterHome)
