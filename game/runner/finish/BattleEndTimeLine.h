#pragma once
#include "engine/anim/PlayableDirector.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"

// Holds the finish tower's timeline player and starts it when the show begins.
class BattleEndTimeLine : public engine::Behaviour {
public:
    engine::Ref<engine::PlayableDirector> director;

    void PlayDirector();

    POPTOWN_COMPONENT_DECL(BattleEndTimeLine, engine::Behaviour, director, PlayDirector)
};
