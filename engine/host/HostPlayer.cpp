/*
 * Keeps one process-wide activity in a function-local static; getters share ownership, so
 * replacing it leaves pointers already handed out valid.
 */
#include "engine/host/HostPlayer.h"

#include "engine/host/Host.h"

namespace engine {
namespace {
std::shared_ptr<Host>& Slot() {
    static std::shared_ptr<Host> activity;
    return activity;
}
} // namespace

std::shared_ptr<Host> HostPlayer::currentActivity() const { return Slot(); }
void HostPlayer::SetCurrentActivity(std::shared_ptr<Host> activity) { Slot() = std::move(activity); }

} // namespace engine
