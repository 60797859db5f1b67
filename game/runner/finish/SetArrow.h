#pragma once
#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/EnumTable.h"
#include "engine/reflect/ReflectDecl.h"

namespace engine {
class GameObject;
}
class Settlement;

// The settlement's swinging arrow: the zone it points at (written by its swing animation) picks the multiplier.
class SetArrow : public engine::Behaviour {
public:
    enum class MULNUM : int { min = 0, mid = 1, max = 2 };

    MULNUM mulNum = MULNUM::min;
    engine::Ref<engine::GameObject> arr;
    int minNum = 100, midNum = 100, maxNum = 100; // percent, 100 meaning x1
    engine::Ref<engine::Animation> arrowAni;
    int multiple = 100;
    engine::Ref<Settlement> settlement;

    void Update() override;

    POPTOWN_COMPONENT_DECL(SetArrow, engine::Behaviour, mulNum, arr, minNum, midNum, maxNum, arrowAni, multiple, settlement)
};

POPTOWN_ENUM(SetArrow::MULNUM, min, mid, max)
