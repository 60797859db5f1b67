#pragma once
#include <memory>

namespace engine {

class Host;

// A handle on the host-side player class, which publishes the host's current activity.
// The app (or a test) publishes it; without a host there is none.
class HostPlayer {
public:
    std::shared_ptr<Host> currentActivity() const;

    static void SetCurrentActivity(std::shared_ptr<Host> activity);
};

} // namespace engine
