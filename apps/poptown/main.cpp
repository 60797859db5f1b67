// poptown: the game, in a window, or headless (no display, or --headless).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <memory>
#include <string>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/app/EngineRegistration.h"
#include "engine/app/App.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/FrameStats.h"
#include "engine/host/DesktopHost.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptTouchFeeder.h"
#include "engine/input/TouchRecorder.h"
#include "engine/host/HostPlayer.h"
#include "engine/reflect/EnumTable.h"
#include "engine/ui/Font.h"
#include "game/boot/GameBoot.h"
#include "game/boot/GameEntry.h"
#include "game/tables/DeviceLanguage.h"
#include "game/ui/SceneMgr.h"
#include "game/ui/UIWindowMgr.h"
#include "EchoHost.h"
#include "GameWindow.h"
#include "Options.h"
#include "PlayPrinter.h"
#include "engine/input/TouchBot.h"
#include "game/bots/HomeBot.h"
#include "game/bots/RunnerBot.h"
#include "game/player/PlayerSystem.h"
#include "game/player/ScoreSystem.h"
#include "game/runner/LevelSystem.h"
#include "game/runner/hazards/Cliff.h"
#include "game/save/FileUtils.h"
#include "game/save/PlayerData.h"

namespace {

// A replay file: the seed and every touch by frame, on 1/60 s frames.
struct Replay {
    uint64_t seed = 0;
    nlohmann::json touches = nlohmann::json::array();
    static bool Read(const std::string& path, Replay& out) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) { // a pipe would hold the start
            engine::Log::Error("not a replay file: " + path);
            return false;
        }
        std::ifstream in(path);
        auto j = nlohmann::json::parse(in, nullptr, false);
        if (!j.is_object() || !j.contains("seed") || !j["seed"].is_number_unsigned() || !j.contains("touches")) {
            engine::Log::Error("not a replay file: " + path);
            return false;
        }
        out.seed = j["seed"].get<uint64_t>();
        out.touches = j; // the touch script itself: {"touches": [...]}
        return true;
    }
};

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

void Print(const std::string& what) { PlayPrinter::Print(what); }
// Ends the running level the way a player would meet it: a gate or a heavier rival empties the bucket,
// or the character runs into the first cliff of the track.
void EndRunFor(const std::string& cause) {
    auto& score = ScoreSystem::Instance();
    if (cause == "RIVAL") score.DoActor(score.curScore() + 50);
    if (cause == "NOPOPCORN") score.DoSubstract(score.curScore() + 50);
    if (cause != "CLIFF") return;
    for (const auto& go : engine::Runtime::Get().objects())
        if (auto* cliff = go->IsAlive() ? go->GetComponent<Cliff>() : nullptr) {
            PlayerSystem::Instance().killMeObstacle = engine::Ref<engine::GameObject>(cliff->gameObject());
            if (auto* level = LevelSystem::Instance.get()) level->Dead();
            return;
        }
    engine::Log::Error("no cliff on this track");
}

// Log, folders, language and seed, before anything reads a file. False when the replay cannot be read.
bool PrepareProcess(Options& o, Replay& replay) {
    engine::Log::SetEchoToStderr(!o.quiet);
    if (!o.dataDir.empty()) engine::Application::SetPersistentDataPath(o.dataDir);
    if (!o.contentDir.empty()) {
        auto roots = engine::Application::contentRoots();
        roots.insert(roots.begin(), o.contentDir);
        engine::Application::SetContentRoots(roots);
    }
    // A first start reads no save file: one line on the terminal says so instead of an error per file.
    if (!std::filesystem::exists(FileUtils::FilePath(PlayerData::fileName, FileUtils::extension)))
        engine::Log::FoldEcho("no json file in:", "new save created in: " + FileUtils::filePathRoot().string());
    if (!o.lang.empty()) DeviceLanguage::Force(DeviceLanguage::FromOption(o.lang));
    const SystemLanguage lang = DeviceLanguage::Current();
    engine::Font::UseChineseShapes(lang == SystemLanguage::Chinese || lang == SystemLanguage::ChineseSimplified ||
                                   lang == SystemLanguage::ChineseTraditional);
    if (!o.replay.empty()) {
        if (!Replay::Read(o.replay, replay)) return false;
        o.seed = replay.seed;
    }
    if (!o.seed) o.seed = static_cast<uint64_t>(engine::SystemWallClock().UtcSeconds());
    engine::Random::InitState(o.seed);
    return true;
}

// What a run with few options means; returns whether it runs in a window (or off-screen for a picture).
bool ResolveRunKind(Options& o) {
    const bool windowed = !o.screenshot.empty() || (!o.headless && HasDisplay());
    if (!windowed && o.frames < 0 && o.seconds < 0 && !o.tour && !o.home && !o.autoplay) {
        // Nothing asked for and nothing to show it on: a short session the bot plays, printed.
        o.autoplay = true;
        if (o.levels < 0) o.levels = 2;
    }
    if (o.autoplay && o.levels > 0 && o.seconds < 0) o.seconds = 300.0 * o.levels; // a stuck bot still ends
    if (!o.screenshot.empty() && o.frames < 0 && o.seconds < 0) o.frames = 3;
    return windowed;
}

// The window object; its window opens after the boot (OpenWindow).
std::unique_ptr<GameWindow> MakeWindow(const Options& o) {
    GameWindow::Options wo;
    wo.hidden = !o.screenshot.empty();
    // Pictures of a given frame, records and replays are repeatable on fixed frames.
    if (wo.hidden || !o.record.empty() || !o.replay.empty()) wo.fixedStep = 1.0 / 60.0;
    wo.logTool = o.logTool;
    auto window = std::make_unique<GameWindow>(wo);
    GameWindow* shown = window.get();
    GameEntry::createLogTool = [shown] { shown->ShowConsole(); };
    return window;
}

// The booted game's first pictures are read while the window and its GL context are made.
void OpenWindow(Options& o, GameWindow& window) {
    window.ReadAheadPicturesShown();
    if (window.Open()) return;
    // The game goes on without pictures, in real time, for a bounded while.
    engine::Log::Warning("no window could be opened; running headless");
    if (o.frames < 0 && o.seconds < 0) o.seconds = 10;
}

// Headless, game time runs as fast as the CPU allows: the calendar (buildings' stored income)
// follows game time from today's date, so a fast-forwarded run earns what its hours would and
// a seeded run repeats exactly (with --calendar, down to the dates it writes).
struct GameTimeCalendar final : engine::WallClock {
    int64_t start = engine::SystemWallClock().UtcSeconds();
    int64_t UtcSeconds() const override { return start + static_cast<int64_t>(engine::Time::timeAsDouble()); }
};

// The scripted walks of --tour and --home, and the one-time looks of --show-window and --death.
struct SceneScript {
    int handOvers = 0;
    double at = -1;
    ESCENEINDEX to = ESCENEINDEX::NONE;

    void OnHandOver(const Options& o) {
        ++handOvers;
        if (handOvers == 1) FirstHandOver(o);
        if (o.home && handOvers == 1) return;
        if (!o.tour) return;
        to = handOvers == 1 ? ESCENEINDEX::HOME : handOvers == 2 ? ESCENEINDEX::BATTLE : ESCENEINDEX::NONE;
        at = engine::Time::timeAsDouble() + 2;
    }
    void FirstHandOver(const Options& o) {
        if (!o.showWindow.empty()) {
            EWINDOWINDEX id{};
            if (engine::EnumParse(o.showWindow, id)) UIWindowMgr::Instance().OpenUI(id);
            else engine::Log::Error("no such window: " + o.showWindow);
        }
        if (!o.death.empty()) EndRunFor(o.death);
        if (o.home) {
            to = ESCENEINDEX::HOME;
            at = engine::Time::timeAsDouble();
            ScoreSystem::Instance().DoPlus(o.popcorn - ScoreSystem::Instance().curScore());
        }
    }
    // False once the walk is done.
    bool Frame(const Options& o) {
        if (!(o.tour || o.home) || at < 0 || engine::Time::timeAsDouble() < at) return true;
        at = -1;
        if (to == ESCENEINDEX::NONE) return false;
        Print("load scene " + engine::EnumName(to));
        if (auto* scenes = SceneMgr::Instance.get()) scenes->LoadScene(to);
        return true;
    }
};

// Both bots on one touch source, and what they did. Counts and sums, not the reports: a long
// autoplay must not grow.
struct Autoplay {
    std::unique_ptr<RunnerBot> bot;
    std::unique_ptr<HomeBot> homeBot;
    int won = 0;
    int64_t wonPopcorn = 0;
    int visits = 0;
    HomeBot::VisitReport visitSum;
    double homeSeconds = 0;

    void Start(uint64_t seed) {
        auto touches = std::make_shared<engine::TouchBot>();
        engine::Input::AddFeeder(touches);
        bot = std::make_unique<RunnerBot>(touches, seed);
        bot->goStraightOnFromHome = false;
        homeBot = std::make_unique<HomeBot>(touches, seed);
        homeBot->onVisitDone = [this](const HomeBot::VisitReport& r) { AddVisit(r); };
        bot->onLevelWon = [this](const RunnerBot::LevelReport& r) {
            ++won;
            wonPopcorn += r.finalScore;
            PlayPrinter::PrintLevelWon(r);
        };
    }
    void AddVisit(const HomeBot::VisitReport& r) {
        ++visits;
        visitSum.coinsCollected += r.coinsCollected, visitSum.moneySpent += r.moneySpent;
        visitSum.buildingsUnlocked += r.buildingsUnlocked, visitSum.abilityLevels += r.abilityLevels;
        visitSum.skinsWorn += r.skinsWorn, visitSum.guidesShown += r.guidesShown;
        visitSum.stationsUsed += r.stationsUsed;
        homeSeconds += r.seconds;
        PlayPrinter::PrintHomeVisit(r);
    }
    // False once the home visit after the last won level is over.
    bool Frame(int levels) {
        if (!bot) return true;
        if (levels > 0 && won >= levels && visits >= levels) return false;
        bot->Step();
        homeBot->Step();
        return true;
    }
    void PrintSummary() const {
        if (!bot) return;
        Print("autoplay: " + std::to_string(won) + " levels won, popcorn " + std::to_string(wonPopcorn) +
              ", coins " + std::to_string(PlayerData::Instance().curMoney) + ", next level " +
              std::to_string(PlayerData::Instance().nMaxLevelID));
        PlayPrinter::PrintHomeSummary(visits, visitSum, homeSeconds);
    }
};

// The desktop stands in for the phone's host application: analytics to a file, rumble on a gamepad.
void InstallHost(const Options& o, bool windowed) {
    std::shared_ptr<engine::Host> host = std::make_shared<engine::DesktopHost>(windowed);
    if (o.autoplay) host = std::make_shared<EchoHost>(host);
    engine::HostPlayer::SetCurrentActivity(host);
}

void InstallClocks(const Options& o, bool windowed) {
    static GameTimeCalendar gameTimeCalendar;
    if (!o.calendar.empty()) gameTimeCalendar.start = o.calendarStartUtc;
    if (windowed && !o.calendar.empty()) engine::Log::Warning("--calendar is for headless runs; the window keeps today's date");
    if (!windowed) engine::WallClock::Set(&gameTimeCalendar);
    if (o.frameStats)
        engine::FrameStats::Enable(windowed ? engine::FrameStats::Timing::WallClock : engine::FrameStats::Timing::CpuTime);
}

// The recorder and a replay's touches. False when the replay's touches cannot be read.
bool InstallInputs(const Options& o, const Replay& replay, engine::TouchRecorder& recorder) {
    if (!o.record.empty()) recorder.Start();
    if (o.replay.empty()) return true;
    auto script = engine::ScriptTouchFeeder::FromJson(replay.touches);
    if (!script) return false;
    engine::Input::AddFeeder(script);
    return true;
}

void HookWindow(GameWindow* window) {
    if (!window) return;
    engine::Runtime::Get().onRender.Add([window] { window->Render(); });
    // Start-up speed: real time from process start to the first drawn frame.
    engine::Runtime::Get().onEndOfFrame.Add([first = true]() mutable {
        if (first) Print("first frame drawn");
        first = false;
    });
}

// The entry scene holds the entry behaviour; it is built before the first frame.
bool Boot(const Options& o) {
    if (GameBoot::Boot()) return true;
    // Said on stderr even with --quiet: the one line that tells why nothing starts.
    if (o.quiet && !GameEntry::bootFailure.empty()) std::fprintf(stderr, "poptown: %s\n", GameEntry::bootFailure.c_str());
    return false;
}

// What is written once the run stops: the record and the picture. False when one cannot be written.
bool WriteResults(const Options& o, engine::TouchRecorder& recorder, GameWindow* window) {
    if (o.frameStats)
        for (const auto& line : engine::FrameStats::Report()) Print(line);
    if (!o.record.empty()) {
        recorder.Stop();
        nlohmann::json file = recorder.ToJson();
        file["seed"] = o.seed;
        file["frameSeconds"] = 1.0 / 60.0;
        if (!engine::WriteFileAtomic(o.record, file.dump(1))) return false;
        Print("recorded " + o.record);
    }
    if (window && !o.screenshot.empty()) {
        if (!window->Screenshot(o.screenshot)) return false;
        Print("screenshot " + o.screenshot);
    }
    return true;
}
} // namespace

int main(int argc, char** argv) {
    PlayPrinter::RealNow();
#if defined(__GLIBC__)
    // A scene change frees hundreds of thousands of small blocks; glibc's fast bins hold them until a
    // large request merges them all at once (a few percent of a headless run). Without fast bins the
    // per-thread cache still serves small blocks.
    mallopt(M_MXFAST, 0);
#endif
    Options o;
    if (const int exitCode = Options::Parse(argc, argv, o); exitCode >= 0) return exitCode;
    Replay replay;
    if (!PrepareProcess(o, replay)) return 1;
    const bool windowed = ResolveRunKind(o);

    GameBoot::Register(); // before the window, which may read assets

    std::unique_ptr<GameWindow> window = windowed ? MakeWindow(o) : nullptr;
    engine::Application::isBatchMode = !window;
    engine::HeadlessPlatform headless;
    engine::Platform* platform = &headless;
    if (window) platform = &window->platform();
    InstallHost(o, window != nullptr);
    engine::App app(*platform);
    InstallClocks(o, window != nullptr);
    engine::TouchRecorder recorder;
    if (!InstallInputs(o, replay, recorder)) return 1;
    HookWindow(window.get());
    Print(window ? "boot (window)" : "boot (headless)");
    PlayPrinter printer;
    printer.WatchGameStates();
    if (!Boot(o)) return 1;
    if (window) OpenWindow(o, *window);
    // What the scene flow does, as it happens: the transition window, the hand-over, the loading texts.
    SceneScript script;
    printer.WatchHandOvers();
    if (auto* scenes = SceneMgr::Instance.get()) scenes->onHandOver.Add([&](ESCENEINDEX) { script.OnHandOver(o); });
    Autoplay autoplay;
    if (o.autoplay) autoplay.Start(o.seed);
    int frames = 0;
    bool presentSaid = false;
    app.Run([&] {
        if (window && !presentSaid && window->platform().firstPresentMonotonic() >= 0) {
            // For start-up measured from outside (bench/first_frame.py): the clock is the system's.
            char line[96];
            std::snprintf(line, sizeof line, "first frame presented at monotonic %.6f s",
                          window->platform().firstPresentMonotonic());
            Print(line);
            presentSaid = true;
        }
        if (!autoplay.Frame(o.levels)) return false;
        printer.Frame();
        if (!script.Frame(o)) return false;
        if (o.frames >= 0 && frames >= o.frames) return false;
        if (o.seconds >= 0 && engine::Time::timeAsDouble() + 1e-9 >= o.seconds) return false;
        ++frames;
        return true;
    });
    Print("stop after " + std::to_string(frames) + " frames");
    autoplay.PrintSummary();
    const bool written = WriteResults(o, recorder, window.get());
    engine::WallClock::Set(nullptr);
    return written ? 0 : 1;
}
