/*
 * Counts the jump lesson as learned once the runner's state is JUMP.
 */
#include "game/runner/JumpTeaching.h"

#include "game/runner/Control.h"

bool JumpTeaching::Taught(engine::Collider&, Control& control) { return control.state == Control::STATE::JUMP; }
