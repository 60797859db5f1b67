/*
 * Counts the jump as learnt when the character is in the JUMP state during a stay callback.
 */
#include "game/runner/teaching/JumpTeaching.h"

#include "engine/reflect/Reflect.h"
#include "game/runner/character/Control.h"

bool JumpTeaching::Taught(engine::Collider&, Control& control) { return control.state == Control::STATE::JUMP; }

POPTOWN_REFLECT(JumpTeaching)
