#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"
#include "engine/ui/SpriteMask.h"
#include "engine/ui/SpriteRenderer.h"

// Shows a fill fraction through a sprite mask's alpha cut-off.
class ProgressMask : public engine::Behaviour {
public:
    bool isReverse = false;
    engine::Ref<engine::SpriteMask> mask;
    engine::Ref<engine::SpriteRenderer> spriteRenderer; // the masked picture; left alone

    void SetValue(float percent);

    POPTOWN_COMPONENT_DECL(ProgressMask, engine::Behaviour, isReverse, mask, spriteRenderer, SetValue)
};
