/*
 * Counts steering as learnt once the collider's world x is below -2; TeachingTrigger then ends the
 * crawl.
 */
#include "game/runner/teaching/ActorTeaching.h"

#include "engine/reflect/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

bool ActorTeaching::Taught(engine::Collider& other, Control&) { return other.transform()->position().x < -2; }

POPTOWN_REFLECT(ActorTeaching)
