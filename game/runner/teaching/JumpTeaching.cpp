#include "game/runner/teaching/JumpTeaching.h"

#include "game/runner/character/Control.h"

bool JumpTeaching::Taught(engine::Collider&, Control& control) { return control.state == Control::STATE::JUMP; }
