#pragma once
#include <memory>

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

// The scheduler's record of one started routine and the innermost frame it is running.
struct RoutineTask {
    RoutineId id = 0;
    Behaviour* owner = nullptr;          // null for routines that belong to no behaviour
    std::shared_ptr<bool> ownerLife;     // the owner's life flag
    Routine::Handle root;
    std::coroutine_handle<> current;
    RoutineWait wait;
    bool finished = false;
    bool stopped = false;
    bool running = false;
};

} // namespace engine
