#pragma once
#include "game/runner/teaching/TeachingTrigger.h"

// Only shows the teaching hint when the character arrives.
class OffJump : public TeachingTrigger {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider&) override {}
    void OnTriggerExit(engine::Collider&) override {}

    POPTOWN_COMPONENT_DECL(OffJump, TeachingTrigger)
};
