/*
 * Forwards a vibration request to the activity passed in, keeping no state itself.
 */
#include "engine/host/HostVibrator.h"

#include "engine/host/Host.h"

namespace engine {

HostVibrator::~HostVibrator() = default;

void HostVibrator::setVibrator(Host& activity, int64_t milliseconds) { activity.Vibrate(milliseconds); }

} // namespace engine
