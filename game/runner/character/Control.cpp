/*
 * Turns touches into the velocity of the player's body, one way in battle and another at home, and
 * follows the level's states. Update reads the touch into MoveSpeed, and FixedUpdate copies that
 * to the rigidbody and adds gravity. In battle the finger steers sideways and jumps, while running
 * forward is the track speed handed to PlateSystem. A jump goes from MOVE to JUMP to DOWN in
 * Update and back to MOVE in FixedUpdate, when the ground is found. PlayerSystem's canControl
 * gates the input and the velocity copy, but not gravity.
 */
#include "game/runner/character/Control.h"

#include <cstring>

#include "engine/reflect/Reflect.h"
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/BoxCollider.h"
#include "game/assets/ResourceMgr.h"
#include "game/player/PlayerSystem.h"
#include "game/home/SkinSystem.h"
#include "game/runner/LevelSystem.h"
#include "game/runner/track/PlateSystem.h"
#include "game/player/ScoreSystem.h"
#include "game/save/PlayerData.h"
#include "game/ui/SceneMgr.h"

using ELS = LevelSystem::ELEVELSTATE;

namespace {
bool InBattleScene() { return SceneMgr::Instance && SceneMgr::Instance->curSceneIndex() == ESCENEINDEX::BATTLE; }
// Bit for bit (-0 and 0 differ, a NaN equals itself).
template <class T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

void Control::Awake() {
    scoreToken_ = ScoreSystem::Instance().onCurScoreChange.Add([this](int old) { CheckHurt(old); });
    if (LevelSystem* level = LevelSystem::Instance.get()) {
        // Kept so that OnDestroy unsubscribes from this very level, even if Instance has changed
        // by then.
        level_ = engine::Ref<LevelSystem>(level);
        stateToken_ = level->onGameStateChange.Add([this](int s) { CheckGameState(s); });
        pausedToken_ = level->onPaused.Add([this] { PauseCallback(); });
        continuedToken_ = level->onContinued.Add([this] { ContinuePoint(); });
    }
    controlToken_ = PlayerSystem::Instance().onChangeControlState.Add([this](bool b) { OnChangeControlStateCallBack(b); });
    // A skin change in the home loads a new model under this body: its animator is the one to drive.
    loadedToken_ = PlayerSystem::Instance().onCharacterLoaded.Add([this] {
        PlayerSystem& player = PlayerSystem::Instance();
        if (player.charRoot.get() == gameObject() && player.charPrefab)
            animator = engine::Ref<engine::Animator>(player.charPrefab->GetComponentInChildren<engine::Animator>(true));
    });
    CheckControlType();
}

void Control::OnDestroy() {
    if (ScoreSystem::Exists()) ScoreSystem::Instance().onCurScoreChange.Remove(scoreToken_);
    if (LevelSystem* level = level_.get()) {
        level->onGameStateChange.Remove(stateToken_);
        level->onPaused.Remove(pausedToken_);
        level->onContinued.Remove(continuedToken_);
    }
    if (PlayerSystem::Exists()) {
        PlayerSystem::Instance().onChangeControlState.Remove(controlToken_);
        PlayerSystem::Instance().onCharacterLoaded.Remove(loadedToken_);
    }
    // Released here unless its owner already did (the scene going, or an explicit release).
    if (engine::AssetDatabase::IsInstance(gameObject())) ResourceMgr::Instance().ReleaseInstanceObject(gameObject());
}

void Control::CheckControlType() {
    eplayercontrolstate = InBattleScene() ? EPLAYERCONTROLTYPE::ISBATTLE : EPLAYERCONTROLTYPE::ISHOME;
}

void Control::InitChar() {
    PlayerSystem& player = PlayerSystem::Instance();
    // Set before the loads, since the onCharacterLoaded handler ignores a model loaded while
    // charRoot is another object.
    player.charRoot = engine::Ref<engine::GameObject>(gameObject());
    const SkinData* skin = SkinSystem::Instance().GetSkinData(PlayerData::Instance().curSkinID);
    if (skin && skin->config) player.LoadPrefab(skin->config->strLoadPath);
    player.LoadBucketPrefab(std::string(PlayerSystem::popcornPilePath) + std::to_string(player.bucketId) + ".prefab");
    animator = engine::Ref<engine::Animator>(gameObject()->GetComponentInChildren<engine::Animator>(true));
}

void Control::Update() {
    if (!PlayerSystem::Instance().canControl) return;
    if (eplayercontrolstate == EPLAYERCONTROLTYPE::ISBATTLE) ControlInBattle();
    else ControlInHome();
}

void Control::ControlInBattle() {
    const bool touching = engine::Input::touchCount() > 0;
    const engine::Touch touch = touching ? engine::Input::GetTouch(0) : engine::Touch{};
    if (touching && touch.phase == engine::TouchPhase::Began) startPos.x = touch.position.x;
    if (state == STATE::JUMP) {
        // DOWN begins only when the upward speed is used up. The ground check in FixedUpdate runs
        // in DOWN alone, so it cannot end the jump while the body is still rising close to the
        // track.
        if (rig && rig->velocity.y <= 0) state = STATE::DOWN;
    } else if (state == STATE::MOVE) {
        if (touching && touch.phase == engine::TouchPhase::Moved && touch.deltaPosition.y > minY_offset && rig) {
            rig->velocity.y = std::min(jumpInitialSpeed, maxSpeed);
            Jump();
            state = STATE::JUMP;
        }
    }
    // Any phase but Moved gives 0, so the body stops drifting when the finger rests or lifts.
    if (touching) MoveSpeed.x = touch.phase == engine::TouchPhase::Moved ? touch.deltaPosition.x * horizontalSpeed : 0.0f;
    engine::Transform* t = transform();
    glm::vec3 p = t->position();
    // Past the edge, at 4.3 for example, the body is set back to 4 and its sideways speed dropped
    // for this frame; at exactly 4 it may still move.
    if (p.x > 4 || p.x < -4) {
        MoveSpeed.x = 0;
        p.x = p.x > 4 ? 4.0f : -4.0f;
        t->SetPosition(p);
    }
    if (std::fabs(MoveSpeed.x) > maxSpeed) MoveSpeed.x = std::copysign(maxSpeed, MoveSpeed.x);
}

void Control::ControlInHome() {
    if (engine::Input::touchCount() == 0) {
        StopPlayer();
        return;
    }
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        startPos = touch.position;
        return;
    }
    if (touch.phase != engine::TouchPhase::Moved && touch.phase != engine::TouchPhase::Stationary) return;
    nowPos = touch.position;
    const float dist = glm::distance(startPos, nowPos);
    // Closer than minPadScale neither facing nor MoveSpeed changes, so a small tremble does not
    // start a walk, and one under way keeps its course.
    if (dist >= static_cast<float>(minPadScale)) {
        IsMoving();
        // Up on the screen is forward in the world: a drag from (100, 100) to (100, 160) gives (0,
        // 0, 1).
        const glm::vec3 dir = glm::normalize(glm::vec3(nowPos.x - startPos.x, 0, nowPos.y - startPos.y));
        if (engine::GameObject* ch = PlayerSystem::Instance().charPrefab.get()) Face(*ch->transform(), dir);
        MoveSpeed = dir * PlayerData::Instance().PlayerHomeSpeed();
    }
    // Drags the start point along behind a finger that has gone too far: with a limit of 100,
    // start (0, 0) and finger (150, 0) move the start to (50, 0). Turning back then takes a
    // shorter stroke.
    if (dist > static_cast<float>(maxPadScale)) startPos = nowPos + glm::normalize(startPos - nowPos) * static_cast<float>(maxPadScale);
}

void Control::Face(engine::Transform& t, const glm::vec3& dir) {
    Facing& f = facing_;
    const engine::Transform* parent = t.parent();
    const glm::quat parentTurn = parent ? parent->rotation() : glm::quat(1, 0, 0, 0);
    // The transform itself is not remembered: an equal parent turn and an equal local turn already
    // mean the same facing, even on a new model. Comparing the local turn also notices when other
    // code has turned it.
    if (f.set && Same(dir, f.dir) && (parent != nullptr) == f.hasParent && (!parent || Same(parentTurn, f.parent)) &&
        Same(t.localRotation(), f.local))
        return;
    if (!f.set || !Same(dir, f.dir)) f.turn = glm::quatLookAtLH(dir, glm::vec3(0, 1, 0));
    t.SetRotation(f.turn);
    // The local turn is read back after SetRotation, because that is the value the next call
    // compares with.
    f = Facing{true, dir, f.turn, parentTurn, t.localRotation(), parent != nullptr};
}

void Control::StopPlayer() {
    IsIdle();
    MoveSpeed = glm::vec3(0);
    // Clearing MoveSpeed is not enough: with canControl off FixedUpdate no longer copies it, and
    // the body would keep its old velocity.
    if (rig) rig->velocity = glm::vec3(0);
}

void Control::Move(const glm::vec3& v) {
    if (rig) rig->velocity = {v.x, rig->velocity.y, v.z};
}

void Control::Gravity() {
    if (!rig) return;
    // At the cap no force is added, and a step that overshoots it is pulled back on the next.
    if (rig->velocity.y <= -maxSpeed) {
        rig->velocity.y = -maxSpeed;
        return;
    }
    const float g = eplayercontrolstate == EPLAYERCONTROLTYPE::ISHOME ? 300.0f : fallingAcceleration;
    rig->AddForce({0, -g, 0}, engine::ForceMode::Force);
}

void Control::FixedUpdate() {
    if (PlayerSystem::Instance().canControl) Move(MoveSpeed);
    Gravity();
    if (state != STATE::DOWN) return;
    const glm::vec3 origin = rayPoint ? rayPoint->transform()->position() : transform()->position();
    engine::RaycastHit hit;
    // The one hit returned must be tagged Plane: coming down on anything else leaves the state at
    // DOWN, from which no jump can start.
    if (engine::Physics::SphereCast(origin, 1, {0, -1, 0}, 1, hit) && hit.collider &&
        hit.collider->gameObject()->CompareTag("Plane")) {
        state = STATE::MOVE;
        OnLand();
    }
}

void Control::SetTrackSpeed(float s) { PlateSystem::Instance().speed = s; }

void Control::CheckGameState(int s) {
    PlayerSystem& player = PlayerSystem::Instance();
    switch (static_cast<ELS>(s)) {
    case ELS::START: player.canControl = false; break;
    case ELS::GAMING:
        state = STATE::MOVE;
        IsMoving();
        OnLand();
        SetTrackSpeed(static_cast<float>(battleSpeed));
        break;
    case ELS::FAILED:
        player.ChangeControlState(false);
        SetTrackSpeed(0);
        break;
    case ELS::SUCCESS:
        SetTrackSpeed(0);
        player.ChangeControlState(false);
        transform()->SetLocalPosition({0, 0, 0});
        CheerUp();
        break;
    case ELS::NONE: break;
    }
}

void Control::PauseCallback() {
    PlayerSystem::Instance().ChangeControlState(false);
    SetTrackSpeed(0);
}

void Control::OnChangeControlStateCallBack(bool b) {
    if (!b) StopPlayer();
}

void Control::CheckHurt(int old) {
    if (ScoreSystem::Instance().curScore() < old && InBattleScene()) Hurt();
}

void Control::ContinuePoint() {
    PlayerSystem& player = PlayerSystem::Instance();
    player.canControl = true;
    SetTrackSpeed(static_cast<float>(battleSpeed));
    IsMoving();
    OnLand();
    if (engine::GameObject* obstacle = player.killMeObstacle.get()) {
        auto* box = obstacle->GetComponent<engine::BoxCollider>();
        // Depth in world units: a box 2 long at scale 1.5 gives 3, and no box gives 0.
        const float depth = box ? box->GetSize().z * obstacle->transform()->lossyScale().z : 0.0f;
        const float s = ReviveShift(depth, obstacle->transform()->position().z, transform()->position().z);
        // The track is shifted rather than the body, which restarts 2 units above its parent's
        // origin and falls from there. The box is switched off so that the same obstacle does not
        // hit again, and the reference is cleared so that continuing after a later pause does not
        // shift the track once more.
        PlateSystem::Instance().ContinuePlatePosition({0, 0, s});
        if (box) box->SetEnabled(false);
        transform()->SetLocalPosition({0, 2, 0});
        if (rig) rig->velocity = glm::vec3(0);
        player.killMeObstacle.Reset();
    }
    // A death by a negative score resumes from 0 (the death rule has normally cleared it already).
    ScoreSystem& score = ScoreSystem::Instance();
    if (score.curScore() < 0) score.DoSubstract(score.curScore());
}

void Control::SetAnimBool(const char* name, bool v) {
    // Without an animator, as before a model is loaded, the call does nothing.
    if (animator) animator->SetBool(name, v);
}
void Control::Jump() { SetAnimBool("IsJump", true); }
void Control::OnLand() { SetAnimBool("IsJump", false); }
void Control::IsMoving() { SetAnimBool("IsMoving", true); }
void Control::IsIdle() { SetAnimBool("IsMoving", false); }
void Control::Hurt() {
    if (animator) animator->Play("Hurt");
}
void Control::CheerUp() {
    if (animator) animator->SetTrigger("CheerUp");
}

POPTOWN_REFLECT(Control)
