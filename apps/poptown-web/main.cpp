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
#include "game/bots/HomeBot.h"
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
    // With ?advise in the address: the bots' touches are offered to the page (the browser test
    // performs them as real touches) instead of being fed to the game. The frame they are meant for
    // runs once they have arrived, as the desktop's bots see their touches in the very next frame.
    std::shared_ptr<engine::TouchBot> advice;
    std::unique_ptr<RunnerBot> bot;
    std::unique_ptr<HomeBot> homeBot;
    bool adviceInFlight = false;
    bool botsOff = false;
    HomeBot::VisitReport homeShown;
    int moneyShown = -1;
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
glm::vec2 ToCss(glm::vec2 ref) {
    double w = 1, h = 1;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    return engine::DesktopTouchFeeder::FromReference(ref, {static_cast<float>(w), static_cast<float>(h)});
}

// What the home bot has done so far and the balance, whenever they change: the test waits on them.
void PrintHomeSoFar(WebGame& g) {
    const int money = PlayerData::Instance().curMoney;
    if (money != g.moneyShown) {
        g.moneyShown = money;
        PrintProgress("coins");
    }
    if (!g.homeBot) return;
    const HomeBot::VisitReport& r = g.homeBot->visitSoFar();
    if (r.visit == g.homeShown.visit && r.coinsCollected == g.homeShown.coinsCollected &&
        r.moneySpent == g.homeShown.moneySpent && r.buildingsUnlocked == g.homeShown.buildingsUnlocked &&
        r.abilityLevels == g.homeShown.abilityLevels && r.skinsWorn == g.homeShown.skinsWorn)
        return;
    g.homeShown = r;
    Print("home visit " + std::to_string(r.visit) + " so far: coins collected " + std::to_string(r.coinsCollected) +
          ", money spent " + std::to_string(r.moneySpent) + ", buildings unlocked " + std::to_string(r.buildingsUnlocked) +
          ", ability levels bought " + std::to_string(r.abilityLevels) + ", skins worn " + std::to_string(r.skinsWorn));
}

void StepGame(WebGame& g) {
    const double t0 = emscripten_get_now();
    g.app->Step();
    // Each frame's cost (game and drawing calls), for the test's figures.
    EM_ASM({ if (Module.poptownStepTimes) Module.poptownStepTimes.push($0); }, emscripten_get_now() - t0);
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
    PrintHomeSoFar(g);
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
}

// The bots' touches for the coming frame go to the page's performer (window.poptownPerform, a
// promise); true when there are some, and the frame waits for them.
bool OfferAdvice(WebGame& g) {
    g.bot->Step();
    g.homeBot->Step();
    std::vector<engine::TouchEvent> wanted;
    g.advice->Poll(wanted);
    if (wanted.empty()) return false;
    EM_ASM({ Module.poptownAdvice = []; });
    for (const auto& t : wanted) {
        const glm::vec2 css = ToCss(t.position);
        const int kind = static_cast<int>(t.kind);
        EM_ASM({ Module.poptownAdvice.push({kind: $0, finger: $1, x: $2, y: $3}); }, kind, t.finger, css.x, css.y);
    }
    const bool sent = EM_ASM_INT({
        if (typeof window.poptownPerform !== "function") return 0;
        window.poptownPerform(Module.poptownAdvice)
            .catch(function(e) { console.error("advice: " + e); })
            .then(function() { Module._poptown_advice_done(); });
        return 1;
    });
    if (!sent) {
        engine::Log::Error("advice: the page has no touch performer (window.poptownPerform); the bots stop");
        g.botsOff = true;
        return false;
    }
    g.adviceInFlight = true;
    return true;
}

bool Frame() {
    WebGame& g = *g_game;
    if (g.adviceInFlight) return true; // the advised touches are on their way
    g.platform->Pump();
    if (g.bot && !g.botsOff && OfferAdvice(g)) return true;
    StepGame(g);
    return true;
}

void Boot() {
    auto* g = g_game = new WebGame();
    const bool advise = EM_ASM_INT({ return new URLSearchParams(location.search).has("advise") ? 1 : 0; });
    // The bots play 1/60 s frames, whatever time passes while their touches travel.
    g->platform = std::make_unique<engine::WebPlatform>(kCanvas, advise ? 1.0 / 60.0 : 0.0);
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
    // Sound starts suspended in browsers until the player touches the page.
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
    if (advise) {
        // As the desktop's autoplay: the runner bot plays the levels, the home bot the home.
        g->advice = std::make_shared<engine::TouchBot>();
        g->bot = std::make_unique<RunnerBot>(g->advice, 1);
        g->bot->goStraightOnFromHome = false;
        g->bot->onLevelWon = [](const RunnerBot::LevelReport& r) {
            Print("level " + std::to_string(r.levelId) + " won: score " + std::to_string(r.finalScore) + ", " +
                  std::to_string(r.deaths) + " deaths, " + std::to_string(r.seconds) + " s");
        };
        g->homeBot = std::make_unique<HomeBot>(g->advice, 1);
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

// The page's performer has made the advised touches: the frame they are for runs now.
extern "C" EMSCRIPTEN_KEEPALIVE void poptown_advice_done() {
    if (!g_game || !g_game->adviceInFlight) return;
    g_game->adviceInFlight = false;
    StepGame(*g_game);
}

// The bots stop touching (the test ends their play where it wants to look).
extern "C" EMSCRIPTEN_KEEPALIVE void poptown_bots_off() {
    if (g_game) g_game->botsOff = true;
}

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
