#include "GameWindow.h"

#include <SDL.h>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

GameWindow::GameWindow(Options o) {
    engine::DesktopPlatform::Options po;
    po.hidden = o.hidden;
    po.fixedStep = o.fixedStep;
    po.vsync = !o.hidden;
    // Pictures are taken as fast as possible; a window a player watches keeps real time and rests
    // while it is away.
    po.pace = !o.hidden;
    po.pauseWhenAway = !o.hidden;
    po.width = o.width;
    po.height = o.height;
    platform_ = std::make_unique<engine::DesktopPlatform>(po);
    if (!platform_->ok()) return;
    renderer_ = std::make_unique<engine::gl::GLRenderer>();
    if (!renderer_->Init()) return;
    scene_ = std::make_unique<engine::gl::SceneRenderer>(*renderer_);
    if (o.logTool) ShowConsole();
    touches_ = std::make_shared<engine::DesktopTouchFeeder>(platform_->sdlWindow());
    engine::Input::AddFeeder(touches_);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); // touch screens come as fingers, not as a mouse too
    platform_->onEvent = [this](const SDL_Event& e) {
        if (console_ && console_->ProcessEvent(e)) return; // the console took it
        touches_->Handle(e);
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKQUOTE && console_) console_->visible = !console_->visible;
    };
    if (!o.hidden) engine::Audio::OpenDevice(); // falls back to silence without a sound card
    platform_->onAwayChange = [](bool away) { engine::Audio::Backend().SetPaused(away); };
    ok_ = true;
}

GameWindow::~GameWindow() {
    if (touches_) engine::Input::RemoveFeeder(touches_.get());
    engine::Audio::UseNull();
    console_.reset();
    scene_.reset();
    renderer_.reset();
    platform_.reset();
}

void GameWindow::ShowConsole() {
    if (console_ || !platform_ || !platform_->ok()) return;
    console_ = std::make_unique<engine::DebugConsole>();
    if (!console_->Init(platform_->sdlWindow(), platform_->glContext())) console_.reset();
}

void GameWindow::Render() {
    if (!ok_) return;
    scene_->Render(platform_->drawableWidth(), platform_->drawableHeight());
    if (console_) console_->Draw();
}

bool GameWindow::Screenshot(const std::string& path) {
    return ok_ && renderer_->Screenshot(path, platform_->drawableWidth(), platform_->drawableHeight());
}
