// Stand-in until the guide window lands: the home asks for guides before the window exists. The
// window's own definition replaces this one at link time; remove this file then.
#include "engine/core/Log.h"
#include "game/player/PlayerSystem.h"

__attribute__((weak)) void PlayerSystem::OpenGuide(const std::vector<int>& ids) {
    for (int id : ids) engine::Log::Info("guide not available yet:" + std::to_string(id));
}
