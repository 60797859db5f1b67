#pragma once
#include <memory>
#include <string>

#include "engine/app/DebugConsole.h"
#include "engine/app/DesktopPlatform.h"
#include "engine/app/DesktopTouchFeeder.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/SceneRenderer.h"

// The game's window: the desktop platform, the renderer drawing the scenes every frame, the debug
// console, sound, and screenshots.
class GameWindow {
public:
    struct Options {
        bool hidden = false;
        double fixedStep = 0;
        bool logTool = false;
        int width = 540, height = 960;
    };
    // Makes no window yet: the game can boot first (and the renderer read the first frame's
    // pictures ahead) while Open makes the window and its GL context.
    explicit GameWindow(Options options);
    ~GameWindow();
    // Reads the pictures the scene shows now on a worker thread (before Open: the first frame's).
    void ReadAheadPicturesShown();
    // The window, its GL context, the renderer's GL objects and the sound device; false (logged)
    // when there is no window to be had.
    bool Open();
    bool ok() const { return ok_; }
    engine::DesktopPlatform& platform() { return *platform_; }
    // Draws the frame (the runtime's render step calls this).
    void Render();
    bool Screenshot(const std::string& path);
    // The console, created on demand (the entry object's flag asks for it).
    void ShowConsole();

private:
    std::unique_ptr<engine::DesktopPlatform> platform_;
    std::unique_ptr<engine::gl::GLRenderer> renderer_;
    std::unique_ptr<engine::gl::SceneRenderer> scene_;
    std::unique_ptr<engine::DebugConsole> console_;
    std::shared_ptr<engine::DesktopTouchFeeder> touches_;
    Options options_;
    bool wantConsole_ = false;
    bool ok_ = false;
};
