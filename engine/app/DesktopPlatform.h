#pragma once
#include <functional>
#include <string>

#include "engine/app/FramePacer.h"
#include "engine/app/Platform.h"
#include "engine/core/Clock.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

// A portrait SDL window with an OpenGL 3.3 core context, in real time. Without a display the window
// opens off-screen (SDL's offscreen driver), so pictures can be taken anywhere.
class DesktopPlatform final : public Platform {
public:
    struct Options {
        int width = 540, height = 960;
        bool vsync = true;
        bool hidden = false; // tests and screenshots
        double fixedStep = 0; // > 0: frames of this many seconds on a manual clock (repeatable pictures)
        bool pace = true;          // hold the frame rate in real time (off: as fast as possible, for pictures)
        bool pauseWhenAway = true; // no frames while the window has lost the focus (always none while minimised)
        std::string title = "Poptown";
        bool openLater = false; // the window is made by Open(), after other start-up work
        // False when nothing in the run reads typed text: the keyboard's input method then starts
        // without its compose table (a parse of some 6,000 lines, about 10 ms of start-up).
        bool typedText = true;
    };
    explicit DesktopPlatform(Options options);
    // Starts SDL's video (the display connection and the keyboard), once; Open does it when not
    // done before. Call it before other threads start: it may set an environment variable for SDL.
    bool StartVideo();
    // Makes the window and its GL context (current on this thread); false (logged) when it cannot.
    bool Open();
    ~DesktopPlatform() override;

    bool ok() const { return window_ != nullptr; }
    bool offscreen() const { return offscreen_; }
    const Clock& clock() const override { return fixedStep_ > 0 ? static_cast<const Clock&>(manual_) : clock_; }
    bool Pump() override;
    double NextFrame() override;
    void Present() override;

    int drawableWidth() const;
    int drawableHeight() const;
    bool minimised() const { return minimised_; }
    bool away() const { return minimised_ || (pauseWhenAway_ && focusLost_); }
    // Called with true when the window goes away (no more frames) and with false when it is back.
    std::function<void(bool away)> onAwayChange;
    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }
    // Every SDL event after the platform's own handling (input feeders listen here).
    std::function<void(const SDL_Event&)> onEvent;
    // Vibration through a connected game controller's rumble; nothing without one.
    void Rumble(int milliseconds);
    // When the first frame's swap returned, on the system's monotonic clock (CLOCK_MONOTONIC, which
    // another process can read too); negative before it. Start-up is measured against it from outside.
    double firstPresentMonotonic() const { return firstPresent_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    SystemClock clock_;
    ManualClock manual_;
    double fixedStep_ = 0;
    bool pace_ = true;
    bool pauseWhenAway_ = true;
    FramePacer pacer_;
    Options options_;
    bool offscreen_ = false;
    bool videoStarted_ = false;
    bool videoFailed_ = false;
    bool InitVideo();
    bool minimised_ = false;
    bool focusLost_ = false;
    void HandleWindowEvent(const SDL_Event& e);
    bool quit_ = false;
    double firstPresent_ = -1;
    void* inFlight_ = nullptr; // the last off-screen frame's GL fence
};

} // namespace engine
