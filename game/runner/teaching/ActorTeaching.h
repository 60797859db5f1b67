#pragma once
#include "game/runner/teaching/TeachingTrigger.h"

// Teaches steering: the track crawls until the character is left of x -2.
class ActorTeaching : public TeachingTrigger {
public:
    POPTOWN_COMPONENT_DECL(ActorTeaching, TeachingTrigger)

protected:
    bool Taught(engine::Collider& other, Control& control) override;
};
