#include "GameWindow.h"

#include <SDL.h>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

GameWindow::GameWindow(Options o) : options_(o) {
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
    po.openLater = true;
    // Only the console reads typed text. Asked for later (the entry object's flag), it gets no
    // compose sequences (dead keys); everything else it types the same.
    po.typedText = o.logTool;
    platform_ = std::make_unique<engine::DesktopPlatform>(po);
    // SDL's video starts before the boot: its D-Bus set-up may fork (no session bus: an autolaunch
    // attempt), and a fork waits for the save writer, which the boot fills. Still one thread here.
    platform_->StartVideo(); // a failure is logged, and Open fails
    // The sound device opens while the game boots and the window and its GL context are made.
    if (!o.hidden) engine::Audio::BeginOpeningDevice();
    // Neither makes a GL call before Open; the renderer can read pictures ahead already.
    renderer_ = std::make_unique<engine::gl::GLRenderer>();
    scene_ = std::make_unique<engine::gl::SceneRenderer>(*renderer_);
    touches_ = std::make_shared<engine::DesktopTouchFeeder>(nullptr);
    engine::Input::AddFeeder(touches_);
    wantConsole_ = o.logTool;
}

void GameWindow::ReadAheadPicturesShown() { scene_->ReadAheadPicturesShown(); }

bool GameWindow::Open() {
    if (ok_) return true;
    if (!platform_->Open()) return false;
    if (!renderer_->Init()) return false;
    touches_->SetWindow(platform_->sdlWindow());
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); // touch screens come as fingers, not as a mouse too
    platform_->onEvent = [this](const SDL_Event& e) {
        if (console_ && console_->ProcessEvent(e)) return; // the console took it
        touches_->Handle(e);
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKQUOTE && console_) console_->visible = !console_->visible;
    };
    if (!options_.hidden) engine::Audio::OpenDevice(); // falls back to silence without a sound card
    platform_->onAwayChange = [](bool away) { engine::Audio::Backend().SetPaused(away); };
    ok_ = true;
    if (wantConsole_) ShowConsole();
    return true;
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
    wantConsole_ = true; // asked before the window is open: made once it is
    if (console_ || !ok_) return;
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
