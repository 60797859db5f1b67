/*
 * Starts the assigned timeline player on request; without one it logs a warning naming the object.
 */
#include "game/runner/finish/BattleEndTimeLine.h"

#include "engine/reflect/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void BattleEndTimeLine::PlayDirector() {
    if (auto* d = director.get()) d->Play();
    else engine::Log::Warning("no timeline player on " + gameObject()->name());
}

POPTOWN_REFLECT(BattleEndTimeLine)
