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
    explicit GameWindow(Options options);
    ~GameWindow();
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
    bool ok_ = false;
};
