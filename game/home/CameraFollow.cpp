/*
 * Holds the camera at its target plus the offset each frame until a guide moves it. A move out
 * stops the following and announces its arrival; a move back resumes the following and returns
 * control to the player.
 */
#include "game/home/CameraFollow.h"

#include "engine/reflect/Reflect.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "game/player/PlayerSystem.h"

void CameraFollow::Awake() {
    moveToken_ = PlayerSystem::Instance().onHomeCameraMove.Add(
        [this](glm::vec3 position, bool isBack) { OnGuideCameraMoveCallBack(position, isBack); });
}

void CameraFollow::OnDestroy() {
    if (PlayerSystem::Exists()) PlayerSystem::Instance().onHomeCameraMove.Remove(moveToken_);
}

void CameraFollow::Update() {
    if (!target || !isFollowing) return;
    targetPos = target->transform()->position() + offset;
    transform()->SetPosition(targetPos);
}

void CameraFollow::OnGuideCameraMoveCallBack(const glm::vec3& position, bool isBack) {
    // Ends a move still under way, so that two do not pull at the same transform.
    engine::Tween::Kill(transform());
    if (!isBack) {
        isFollowing = false;
        engine::Tween::Move(transform(), position, moveSeconds)->OnComplete([] {
            PlayerSystem::Instance().onHomeCameraMoveComplete.Invoke();
        });
        return;
    }
    // The way back ignores the given position and uses the last followed one, which Update leaves
    // alone while following is off.
    engine::Tween::Move(transform(), targetPos, moveSeconds)->OnComplete([this] {
        isFollowing = true;
        PlayerSystem::Instance().canControl = true;
    });
}

POPTOWN_REFLECT(CameraFollow)
