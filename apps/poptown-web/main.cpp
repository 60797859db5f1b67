// poptown-web: the game in a browser page. Content is in the page's file system under /content;
// saves, preferences and analytics live in /data, kept in the browser's IndexedDB (pre.js).
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/app/DesktopTouchFeeder.h"
#include "engine/app/WebPlatform.h"
#include "engine/app/WebTouchFeeder.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostPlayer.h"
#include "engine/input/Input.h"
#include "engine/input/TouchBot.h"
#include "engine/reflect/EnumTable.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/ui/Font.h"
#include "game/boot/GameBoot.h"
#include "game/boot/GameStateMgr.h"
#include "game/bots/RunnerBot.h"
#include "game/save/PlayerData.h"
#include "game/tables/DeviceLanguage.h"
#include "game/ui/SceneMgr.h"
#include "game/ui/UIWindowMgr.h"

namespace {
constexpr const char* kCanvas = "#canvas";

void Print(const std::string& what) {
    std::printf("%s\n", what.c_str());
    std::fflush(stdout);
}

// Everything the page keeps between frames.
struct WebGame {
    std::unique_ptr<engine::WebPlatform> platform;
    std::unique_ptr<engine::gl::GLRenderer> renderer;
    std::unique_ptr<engine::gl::SceneRenderer> scenes;
    std::shared_ptr<engine::WebTouchFeeder> touches;
    std::unique_ptr<engine::App> app;
    // With ?advise in the address: the bot's touches are offered to the page (the browser test
    // performs them as real touches) instead of being fed to the game.
    std::shared_ptr<engine::TouchBot> advice;
    std::unique_ptr<RunnerBot> bot;
    bool dirty = false;
    bool firstFrame = true;
    std::string lastScene;
    std::vector<bool> windowsOpen = std::vector<bool>(16, false);
};
WebGame* g_game = nullptr;

void PrintProgress(const char* when) {
    const auto& p = PlayerData::Instance();
    Print(std::string("progress (") + when + "): level " + std::to_string(p.nMaxLevelID) + ", coins " +
          std::to_string(p.curMoney));
}

// Reference pixels (y up) to the canvas's CSS pixels: the inverse of the touch mapping.
void ToCss(glm::vec2 ref, double& x, double& y) {
    double w = 1, h = 1;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    const glm::vec2 a = engine::DesktopTouchFeeder::ToReference({0, 0}, {float(w), float(h)});
    const glm::vec2 b = engine::DesktopTouchFeeder::ToReference({float(w), float(h)}, {float(w), float(h)});
    // Inside the letterbox the mapping is linear; a and b are the content's corners in reference pixels.
    const double vw = w * 1080.0 / (b.x - a.x), vh = h * 1920.0 / (a.y - b.y);
    const double vx = (w - vw) / 2, vy = (h - vh) / 2;
    x = vx + ref.x / 1080.0 * vw;
    y = vy + (1.0 - ref.y / 1920.0) * vh;
}

void OfferAdvice(WebGame& g) {
    g.bot->Step();
    std::vector<engine::TouchEvent> wanted;
    g.advice->Poll(wanted);
    for (const auto& t : wanted) {
        double x = 0, y = 0;
        ToCss(t.position, x, y);
        const int kind = static_cast<int>(t.kind);
        EM_ASM({ Module.poptownAdvice.push({kind: $0, finger: $1, x: $2, y: $3}); }, kind, t.finger, x, y);
    }
}

bool Frame() {
    WebGame& g = *g_game;
    g.platform->Pump();
    if (g.bot) OfferAdvice(g);
    g.app->Step();
    auto* scene = engine::SceneManager::GetActiveScene();
    if (scene && scene->isLoaded() && scene->address() != g.lastScene && !scene->address().empty()) {
        g.lastScene = scene->address();
        Print("scene loaded " + g.lastScene);
        PrintProgress("scene");
    }
    // Which windows open and close, for the page's tests and for reading the console.
    for (int id = static_cast<int>(EWINDOWINDEX::MAIN); id <= static_cast<int>(EWINDOWINDEX::UIPICTURETIPS); ++id) {
        const auto w = static_cast<EWINDOWINDEX>(id);
        const bool open = UIWindowMgr::Instance().IsWindowOpened(w);
        if (open == g.windowsOpen[id]) continue;
        g.windowsOpen[id] = open;
        Print("window " + engine::EnumName(w) + (open ? " open" : " closed"));
    }
    if (g.firstFrame) {
        g.firstFrame = false;
        Print("first frame drawn");
        EM_ASM({ if (Module.poptownFirstFrame) Module.poptownFirstFrame(); });
    }
    // What was saved this frame goes to IndexedDB now, so a closed tab loses nothing that was saved.
    if (g.dirty) {
        g.dirty = false;
        EM_ASM({ Module.poptownFlush(); });
    }
    return true;
}

void Boot() {
    auto* g = g_game = new WebGame();
    // Sound starts suspended in browsers until the player touches the page.
    g->platform = std::make_unique<engine::WebPlatform>(kCanvas);
    if (!g->platform->ok()) {
        EM_ASM({ if (Module.poptownNoWebGL) Module.poptownNoWebGL(); });
        return;
    }
    g->renderer = std::make_unique<engine::gl::GLRenderer>();
    if (!g->renderer->Init()) {
        engine::Log::Error("the renderer could not start");
        EM_ASM({ if (Module.poptownNoWebGL) Module.poptownNoWebGL(); });
        return;
    }
    g->scenes = std::make_unique<engine::gl::SceneRenderer>(*g->renderer);
    g->touches = std::make_shared<engine::WebTouchFeeder>(kCanvas);
    g->touches->onGesture = [] {
        EM_ASM({
            if (typeof AL !== "undefined" && AL.currentCtx && AL.currentCtx.audioCtx.state !== "running")
                AL.currentCtx.audioCtx.resume();
        });
    };
    engine::Input::AddFeeder(g->touches);
    engine::Audio::OpenDevice();

    engine::HostPlayer::SetCurrentActivity(std::make_shared<engine::DesktopHost>(false));
    engine::SetAfterFileWritten([g](const std::filesystem::path& path) {
        Print("saved " + path.string());
        g->dirty = true;
    });
    g->app = std::make_unique<engine::App>(*g->platform);
    engine::Runtime::Get().onRender.Add(
        [g] { g->scenes->Render(g->platform->drawableWidth(), g->platform->drawableHeight()); });
    GameStateMgr::Instance().onGameStateChange.Add([](EGAMESTATE s) { Print("state " + engine::EnumName(s)); });
    if (EM_ASM_INT({ return new URLSearchParams(location.search).has("advise") ? 1 : 0; })) {
        g->advice = std::make_shared<engine::TouchBot>();
        g->bot = std::make_unique<RunnerBot>(g->advice, 1);
    }
    if (!GameBoot::Boot()) return;
    if (auto* mgr = SceneMgr::Instance.get())
        mgr->onHandOver.Add([](ESCENEINDEX s) {
            Print("hand-over " + engine::EnumName(s));
            PrintProgress("hand-over");
        });
    Print("boot (web)");
    PrintProgress("boot");
    engine::WebPlatform::RunFrames(Frame);
}
} // namespace

int main() {
    engine::Application::SetPersistentDataPath("/data");
    engine::Application::SetContentRoots({"/content"});
    // The browser's language, as the desktop takes it from the locale.
    char lang[8] = {};
    EM_ASM({ stringToUTF8((navigator.language || "en").slice(0, 2).toLowerCase(), $0, 8); }, lang);
    DeviceLanguage::Force(DeviceLanguage::FromOption(lang).value_or(SystemLanguage::English));
    {
        const SystemLanguage l = DeviceLanguage::Current();
        const bool chinese = l == SystemLanguage::Chinese || l == SystemLanguage::ChineseSimplified ||
                             l == SystemLanguage::ChineseTraditional;
        // The page carries the CJK faces cut down to the game's texts, one file per shape set.
        engine::Font::SetDefaultFiles({{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
                                       {chinese ? "/fonts/NotoSansCJK-zh.otf" : "/fonts/NotoSansCJK-ja.otf", 0}});
    }
    engine::Random::InitState(static_cast<uint64_t>(std::time(nullptr)) ^
                              static_cast<uint64_t>(emscripten_get_now() * 1000.0));
    Boot(); // /data already holds what IndexedDB kept (pre.js)
    return 0;
}
