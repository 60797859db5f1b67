#pragma once
#include "game/runner/hazards/fork.h"

// A floating piece that bobs like a fork.
class Air_UpDown : public fork {
public:
    engine::Ref<engine::GameObject> makeMoney_point;

    POPTOWN_COMPONENT_DECL(Air_UpDown, fork, makeMoney_point)
};
