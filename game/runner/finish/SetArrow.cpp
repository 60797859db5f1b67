/*
 * Turns the zone written by the swing into a percentage each frame, then has the settlement redraw
 * its preview from it.
 */
#include "game/runner/finish/SetArrow.h"

#include "engine/reflect/Reflect.h"
#include "game/runner/finish/Settlement.h"

void SetArrow::Update() {
    switch (mulNum) {
    case MULNUM::max: multiple = maxNum; break;
    case MULNUM::mid: multiple = midNum; break;
    case MULNUM::min: multiple = minNum; break;
    }
    if (auto* s = settlement.get()) s->ShowAfterNum();
}

POPTOWN_REFLECT(SetArrow)
