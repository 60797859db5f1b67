#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/app/DesktopPlatform.h"

// With the render tests: a real window, whose GL driver keeps allocations past its context.
namespace {

// Losing the focus stops the frames until the focus comes back; the window says when.
TEST(DesktopPlatformAway, FocusLostWaitsForTheFocusAndResumesWithAShortFrame) {
    engine::DesktopPlatform::Options o;
    o.hidden = true;
    o.vsync = false;
    engine::DesktopPlatform platform(o);
    if (!platform.ok()) GTEST_SKIP() << "no window";
    std::vector<bool> changes;
    platform.onAwayChange = [&](bool away) { changes.push_back(away); };
    auto push = [&platform](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(platform.sdlWindow());
        SDL_PushEvent(&e);
    };
    ASSERT_TRUE(platform.Pump());
    platform.NextFrame();
    push(SDL_WINDOWEVENT_FOCUS_LOST);
    std::thread back([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        push(SDL_WINDOWEVENT_FOCUS_GAINED);
    });
    const double before = platform.clock().Now();
    ASSERT_TRUE(platform.Pump());
    const double waited = platform.clock().Now() - before;
    back.join();
    EXPECT_GE(waited, 0.25);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(platform.away());
    EXPECT_LT(platform.NextFrame(), 0.05); // the pause is not one long frame
}

} // namespace
