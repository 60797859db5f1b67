#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/reflect/ReflectDecl.h"
#include "game/ui/ProgressMask.h"

namespace engine {
class Transform;
}

// A transport station: standing on it fills its mask; when full, the teleport window covers the
// jump and the character is moved to the target.
class TransStationModel : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> target;
    float waitTime = 0.5f;
    engine::Ref<ProgressMask> progressMask;
    float progressTime = 1.5f;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    engine::Routine DoTransPlayer(engine::Transform* player);

    POPTOWN_COMPONENT_DECL(TransStationModel, engine::Behaviour, target, waitTime, progressMask, progressTime)

private:
    void SetMask(float value);
    engine::RoutineId routine_ = 0;
    bool controlTaken_ = false; // between the transfer window and the move
};
