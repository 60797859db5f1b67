#include "engine/app/DesktopPlatform.h"

#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <epoxy/gl.h>
#include <thread>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

DesktopPlatform::DesktopPlatform(Options o)
    : fixedStep_(o.fixedStep), pace_(o.pace), pauseWhenAway_(o.pauseWhenAway),
      pacer_(clock_, [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }),
      options_(std::move(o)) {
    if (!options_.openLater) Open();
}

bool DesktopPlatform::StartVideo() {
    if (videoStarted_ || videoFailed_) return videoStarted_; // a failure is logged once
    videoFailed_ = !InitVideo();
    return videoStarted_;
}

bool DesktopPlatform::InitVideo() {
    // No display: draw off-screen rather than fail.
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland) && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Compose sequences only matter to typed text; libX11 and xkbcommon read the table from
    // XCOMPOSEFILE when it is set, and an empty one costs nothing to parse. Put back at once.
    const char* composeFile = std::getenv("XCOMPOSEFILE");
    const std::optional<std::string> composeWas =
        composeFile ? std::optional<std::string>(composeFile) : std::nullopt;
    const bool skipCompose = !options_.typedText;
    if (skipCompose) setenv("XCOMPOSEFILE", "/dev/null", 1);
    // Game controllers are looked for after the first frame (Present): the device scan is not on
    // the way to the first picture.
    const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (skipCompose) {
        if (composeWas) setenv("XCOMPOSEFILE", composeWas->c_str(), 1);
        else unsetenv("XCOMPOSEFILE");
    }
    if (!started) {
        Log::Error(std::string("SDL: ") + SDL_GetError());
        return false;
    }
    videoStarted_ = true;
    return true;
}

bool DesktopPlatform::Open() {
    if (window_) return true;
    const Options& o = options_;
    if (!StartVideo()) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    offscreen_ = driver && std::string(driver) == "offscreen";
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8); // sprite masks
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!window_) {
        Log::Error(std::string("SDL window: ") + SDL_GetError());
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        Log::Error(std::string("OpenGL 3.3 context: ") + SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0); // "not supported" under some drivers; harmless
    // The first frame does not wait for a frame's time to pass.
    pacer_.RestartDueNow();
    return true;
}

DesktopPlatform::~DesktopPlatform() {
    if (inFlight_) glDeleteSync(static_cast<GLsync>(inFlight_));
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void DesktopPlatform::HandleWindowEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT) quit_ = true;
    if (e.type != SDL_WINDOWEVENT) return;
    switch (e.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: focusLost_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focusLost_ = false; break;
    case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
    default: break;
    }
}

bool DesktopPlatform::Pump() {
    if (!window_) return !quit_; // never opened (or it failed): no events to read
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        HandleWindowEvent(e);
        if (e.type == SDL_CONTROLLERDEVICEADDED) SDL_GameControllerOpen(e.cdevice.which);
        if (onEvent) onEvent(e);
    }
    // While the window is away the game is not stepped; wait for it to come back.
    if (away() && !quit_) {
        if (onAwayChange) onAwayChange(true);
        while (away() && !quit_) {
            if (SDL_WaitEventTimeout(&e, 100)) {
                HandleWindowEvent(e);
                if (onEvent) onEvent(e);
            }
        }
        pacer_.Restart(); // the time away is no frame's
        if (onAwayChange) onAwayChange(false);
    }
    return !quit_;
}

double DesktopPlatform::NextFrame() {
    if (fixedStep_ > 0) {
        // Repeatable frames; in a window a player watches they still come in real time.
        if (pace_) pacer_.Next(1.0 / fixedStep_);
        manual_.Advance(fixedStep_);
        return fixedStep_;
    }
    // The swap may not wait for the display (no vsync): the pacer holds the target frame rate.
    return pacer_.Next(pace_ ? Application::targetFrameRate : 0);
}

void DesktopPlatform::Present() {
    if (!window_) return;
    SDL_GL_SwapWindow(window_);
    if (offscreen_) {
        // Off-screen a swap waits for nothing, so a software renderer would pile frames up and pay
        // for the pile at some later sync (seconds in one frame). Wait for the frame before this
        // one: at most one frame in flight, and each frame's time is its own.
        if (inFlight_) {
            glClientWaitSync(static_cast<GLsync>(inFlight_), GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64{5'000'000'000});
            glDeleteSync(static_cast<GLsync>(inFlight_));
        }
        inFlight_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    }
    if (firstPresent_ < 0) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        firstPresent_ = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
        // Without them the game still plays (rumble is then silent); controllers plugged in come as events.
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
    }
}

int DesktopPlatform::drawableWidth() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}
int DesktopPlatform::drawableHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void DesktopPlatform::Rumble(int ms) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* c = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)))
            SDL_GameControllerRumble(c, 0x7fff, 0x7fff, static_cast<Uint32>(ms));
    }
}

} // namespace engine
