#pragma once
#include "game/runner/teaching/TeachingTrigger.h"

// Teaches the jump: the track crawls until the character jumps.
class JumpTeaching : public TeachingTrigger {
public:
    POPTOWN_COMPONENT_DECL(JumpTeaching, TeachingTrigger)

protected:
    bool Taught(engine::Collider& other, Control& control) override;
};
