#pragma once
#include <functional>

#include "engine/app/Platform.h"

namespace engine {

// The app loop: fresh runtime over the platform's clock, then one Runtime frame per platform frame.
class App {
public:
    explicit App(Platform& platform);
    ~App();

    // One frame.
    void Step();
    // Steps until `keepGoing` says no, the platform stops or the application quits.
    void Run(const std::function<bool()>& keepGoing);
    Platform& platform() { return platform_; }

private:
    Platform& platform_;
};

} // namespace engine
