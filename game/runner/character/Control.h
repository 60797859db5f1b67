#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
class LevelSystem;

// The character's body: steered and jumping on the runner track, walking under a floating joystick
// in the home; reacts to the level's states, pause and revive.
class Control : public engine::Behaviour {
public:
    enum class STATE : int { IDLE = 0, MOVE = 1, JUMP = 2, DOWN = 3 };
    enum class EPLAYERCONTROLTYPE : int { ISBATTLE = 0, ISHOME = 1 };

    STATE state = STATE::IDLE;
    EPLAYERCONTROLTYPE eplayercontrolstate = EPLAYERCONTROLTYPE::ISBATTLE;
    glm::vec2 startPos{0, 0};
    glm::vec2 nowPos{0, 0};
    glm::vec3 MoveSpeed{0, 0, 0};
    float jumpInitialSpeed = 0;
    float fallingAcceleration = 0;
    int battleSpeed = 10;
    float horizontalSpeed = 0;
    int maxPadScale = 5;
    int minPadScale = 5;
    engine::Ref<engine::Animator> animator;
    int turnSpeed = 0;
    float minY_offset = 0;
    engine::Ref<engine::Rigidbody> rig;
    engine::Ref<engine::GameObject> rayPoint;
    float maxSpeed = 100;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void InitChar();
    void CheckGameState(int state);
    void PauseCallback();
    void ContinuePoint();
    void CheckHurt(int old);
    void OnChangeControlStateCallBack(bool b);
    void Move(const glm::vec3& v);
    void Gravity();
    void StopPlayer();
    void CheckControlType();
    void ControlInBattle();
    void ControlInHome();
    void Jump();
    void OnLand();
    void IsMoving();
    void IsIdle();
    void Hurt();
    void CheerUp();

    // The track shift that carries an obstacle of box depth `depth` past the character.
    static float ReviveShift(float depth, float obstacleZ, float controllerZ) {
        return depth * 0.5f - (obstacleZ - controllerZ) + 1;
    }

    POPTOWN_COMPONENT_DECL(Control, engine::Behaviour, jumpInitialSpeed, fallingAcceleration, battleSpeed, horizontalSpeed,
                      maxPadScale, minPadScale, turnSpeed, minY_offset, rig, rayPoint, maxSpeed, Jump, OnLand, IsMoving,
                      IsIdle, Hurt, CheerUp)

private:
    void SetTrackSpeed(float s);
    void SetAnimBool(const char* name, bool v);
    uint64_t scoreToken_ = 0, stateToken_ = 0, pausedToken_ = 0, continuedToken_ = 0, controlToken_ = 0, loadedToken_ = 0;
    engine::Ref<LevelSystem> level_; // the level subscribed to, if any
    // Turns the character to face `dir`: the same turn as last time, with the same parent turn and the
    // rotation still as that turn left it, would set the same rotation again (a held stick, most frames).
    void Face(engine::Transform& t, const glm::vec3& dir);
    struct Facing {
        bool set = false;
        glm::vec3 dir{0};
        glm::quat turn{1, 0, 0, 0}, parent{1, 0, 0, 0}, local{1, 0, 0, 0};
        bool hasParent = false;
    } facing_;
};

POPTOWN_ENUM(Control::STATE, IDLE, MOVE, JUMP, DOWN)
POPTOWN_ENUM(Control::EPLAYERCONTROLTYPE, ISBATTLE, ISHOME)
