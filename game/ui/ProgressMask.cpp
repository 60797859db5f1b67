/*
 * Turns a fill fraction into the mask's cut-off; reversed, 0.3 becomes 0.7.
 */
#include "game/ui/ProgressMask.h"

#include "engine/reflect/Reflect.h"
void ProgressMask::SetValue(float percent) {
    if (auto* m = mask.get()) m->SetAlphaCutoff(isReverse ? 1 - percent : percent);
}

POPTOWN_REFLECT(ProgressMask)
