#include "BalanceRun.h"

#include <cmath>
#include <sstream>

#include "ContentChecker.h"
#include "ModelHomeVisit.h"
#include "engine/app/App.h"
#include "engine/app/EngineRegistration.h"
#include "engine/app/Platform.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/host/HostPlayer.h"
#include "engine/host/RecordingHost.h"
#include "engine/input/Input.h"
#include "engine/input/TouchBot.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UIInput.h"
#include "game/boot/RegisterGameComponents.h"
#include "game/home/BuildingData.h"
#include "game/home/BuildingSystem.h"
#include "game/player/ScoreSystem.h"
#include "game/runner/LevelSystem.h"
#include "game/save/AbilityModel.h"
#include "game/save/PlayerData.h"
#include "game/tables/CSVBuildingUnlock.h"
#include "game/ui/SceneMgr.h"

namespace fs = std::filesystem;

namespace {
// CSV text fields never hold commas or quotes here (labels, ids); quote them for the spreadsheet.
std::string Q(const std::string& s) { return "\"" + s + "\""; }
std::string UnQ(std::string s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}
std::string Fixed(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", v);
    return b;
}

// The player's state the rows report.
struct Owned {
    int64_t money = 0;
    int buildings = 0;
    std::string abilities;
    int skin = 1;
};
Owned Snapshot() {
    Owned o;
    auto& data = PlayerData::Instance();
    o.money = data.curMoney;
    auto& bs = BuildingSystem::Instance();
    for (int id : bs.order())
        if (BuildingData* b = bs.GetBuildingData(id); b && b->isUnlock()) ++o.buildings;
    for (int kind = 1; kind <= 5; ++kind)
        o.abilities += (kind > 1 ? "|" : "") + std::to_string(kind) + ":" + std::to_string(data.GetPlayerAbility(kind).level());
    o.skin = data.curSkinID;
    return o;
}

bool InHome() {
    auto* scenes = SceneMgr::Instance.get();
    return scenes && scenes->curSceneIndex() == ESCENEINDEX::HOME && !scenes->isLoading() && !scenes->ishowTrans;
}
} // namespace

std::string BalanceRow::Header() {
    return "kind,policy,seed,index,level_id,level_limit,plates,gates,gates_taken,noop_rows,noop_gates,score_before,"
           "multiplier,score_after,popcorn_home,coins_collected,spent,spent_on,balance,buildings,ability_levels,skin,"
           "deaths,game_s,wall_s";
}

std::string BalanceRow::Csv() const {
    std::ostringstream o;
    o << kind << ',' << policy << ',' << seed << ',' << index << ',' << levelId << ',' << levelLimit << ',' << plates << ','
      << Q(gates) << ',' << Q(gatesTaken) << ',' << noOpRows << ',' << Q(noOpGates) << ',' << scoreBefore << ','
      << multiplier << ',' << scoreAfter << ',' << popcornHome << ',' << coinsCollected << ',' << spent << ','
      << Q(spentOn) << ',' << balance << ',' << buildings << ',' << Q(abilityLevels) << ',' << skin << ',' << deaths
      << ',' << Fixed(gameSeconds) << ',' << Fixed(wallSeconds);
    return o.str();
}

bool BalanceRow::FromCsv(const std::string& line, BalanceRow& r) {
    std::vector<std::string> f;
    std::string cur;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) f.push_back(cur), cur.clear();
        else cur += c;
    }
    f.push_back(cur);
    if (f.size() != 25 || (f[0] != "level" && f[0] != "home")) return false;
    try {
        size_t i = 0;
        r.kind = f[i++];
        r.policy = f[i++];
        r.seed = std::stoull(f[i++]);
        r.index = std::stoi(f[i++]);
        r.levelId = std::stoi(f[i++]);
        r.levelLimit = std::stoi(f[i++]);
        r.plates = std::stoi(f[i++]);
        r.gates = UnQ(f[i++]);
        r.gatesTaken = UnQ(f[i++]);
        r.noOpRows = std::stoi(f[i++]);
        r.noOpGates = UnQ(f[i++]);
        r.scoreBefore = std::stoi(f[i++]);
        r.multiplier = std::stoi(f[i++]);
        r.scoreAfter = std::stoi(f[i++]);
        r.popcornHome = std::stoi(f[i++]);
        r.coinsCollected = std::stoll(f[i++]);
        r.spent = std::stoll(f[i++]);
        r.spentOn = UnQ(f[i++]);
        r.balance = std::stoll(f[i++]);
        r.buildings = std::stoi(f[i++]);
        r.abilityLevels = UnQ(f[i++]);
        r.skin = std::stoi(f[i++]);
        r.deaths = std::stoi(f[i++]);
        r.gameSeconds = std::stod(f[i++]);
        r.wallSeconds = std::stod(f[i++]);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

BalanceRun::BalanceRun(PlayerPolicy policy, uint64_t seed, int levels, std::vector<fs::path> roots)
    : policy_(std::move(policy)), seed_(seed), levels_(levels), roots_(std::move(roots)),
      visit_(std::make_unique<ModelHomeVisit>()) {}

bool BalanceRun::Play(const std::function<void(const BalanceRow&)>& onRow) {
    // A fresh player in a folder of its own; memory-backed when the machine has one (saves fsync).
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path dataDir = base / ("poptown-balance-" + std::to_string(::getpid()) + "-" + std::to_string(seed_));
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    fs::create_directories(dataDir);

    engine::Log::SetEchoToStderr(std::getenv("POPTOWN_BALANCE_LOG") != nullptr);
    engine::Singletons::ResetAllForTests();
    engine::AssetDatabase::ResetForTests();
    engine::Application::ResetForTests();
    auto roots = engine::Application::contentRoots();
    roots.insert(roots.begin(), roots_.begin(), roots_.end());
    engine::Application::SetContentRoots(roots);
    engine::Application::SetPersistentDataPath(dataDir);
    // The player's clock: play time as it passes, plus the gaps between sessions.
    const int64_t start = 86400LL * 365 * 56;
    engine::ManualWallClock wall(start);
    engine::WallClock::Set(&wall);
    engine::PlayerPrefs::ResetForTests();
    engine::Random::InitState(seed_);
    engine::HeadlessPlatform platform;
    auto host = std::make_shared<engine::RecordingHost>();
    engine::HostPlayer::SetCurrentActivity(host);
    engine::Input::ResetForTests();
    auto touches = std::make_shared<engine::TouchBot>();
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    engine::RegisterEngineAssetLoaders();

    bool ok = true;
    {
        engine::App app(platform);
        engine::Input::AddFeeder(touches); // after the runtime is made, as the app does
        if (!engine::PrefabLoader::BuildScene("Assets/Scenes/Pack/Start", *engine::SceneManager::GetActiveScene())) {
            engine::Log::Error("cannot build the entry scene");
            ok = false;
        }
        RunnerBot bot(touches, seed_, policy_.runner);
        std::vector<RunnerBot::LevelReport> won;
        bot.onLevelWon = [&won](const RunnerBot::LevelReport& r) { won.push_back(r); };
        int64_t offline = 0;
        int levelLimit = 0;
        bool visiting = false, visitDone = false;
        size_t reported = 0;
        int visits = 0;
        Owned before;
        int64_t collected = 0, spent = 0;
        int64_t lastMoney = 0;
        auto row = [&](const char* kind) {
            BalanceRow r;
            r.kind = kind;
            r.policy = policy_.name;
            r.seed = seed_;
            const Owned now = Snapshot();
            r.balance = now.money;
            r.buildings = now.buildings;
            r.abilityLevels = now.abilities;
            r.skin = now.skin;
            r.gameSeconds = engine::Time::timeAsDouble();
            r.wallSeconds = static_cast<double>(wall.UtcSeconds() - start);
            return r;
        };
        // A stuck game still ends: five minutes of game time a level is far more than any needs.
        const double cap = 300.0 * levels_ + 60;
        app.Run([&] {
            if (!ok) return false;
            wall.Set(start + offline + static_cast<int64_t>(engine::Time::timeAsDouble()));
            if (auto* level = LevelSystem::Instance.get()) levelLimit = level->levelLimitNum;
            if (InHome() && won.size() > reported) {
                if (!visiting) {
                    // Arrived: the level's row, with what it carried home.
                    const RunnerBot::LevelReport& w = won[reported];
                    BalanceRow r = row("level");
                    r.index = static_cast<int>(reported) + 1;
                    r.levelId = w.levelId;
                    r.levelLimit = levelLimit;
                    r.plates = w.plates;
                    for (size_t i = 0; i < w.gatePairs.size(); ++i) {
                        r.gates += (i ? ";" : "") + w.gatePairs[i];
                        const std::string taken = i < w.gatesTaken.size() ? w.gatesTaken[i] : "";
                        r.gatesTaken += (i ? ";" : "") + taken;
                    }
                    r.noOpRows = 0;
                    for (size_t i = 0; i < w.gatePairs.size(); ++i) {
                        // The better gate of the row: the one a careful player takes.
                        const std::string& labels = w.gatePairs[i];
                        std::string bestLabel;
                        double best = -1e18;
                        std::istringstream in(labels);
                        for (std::string l; std::getline(in, l, '|');) {
                            while (!l.empty() && l.front() == ' ') l.erase(0, 1);
                            while (!l.empty() && l.back() == ' ') l.pop_back();
                            double out = 0;
                            const bool rival = !l.empty() && l[0] != '+' && l[0] != '-' && l[0] != 'x' &&
                                               l.back() != '%' && l.rfind("\xC3\xB7", 0) != 0;
                            if (RunnerBot::Predict(l, 1000, rival, out) && out > best) best = out, bestLabel = l;
                        }
                        if (!bestLabel.empty() && ContentChecker::IsNoOpLabel(bestLabel, false)) {
                            ++r.noOpRows;
                            r.noOpGates += (r.noOpGates.empty() ? "" : ";") + std::to_string(i + 1) + ":" + bestLabel;
                        }
                    }
                    r.scoreBefore = w.finalScore;
                    r.multiplier = w.multiple;
                    r.scoreAfter = static_cast<int>(int64_t{w.finalScore} * w.multiple / 100);
                    r.popcornHome = ScoreSystem::Instance().curScore();
                    r.deaths = w.deaths;
                    onRow(r);
                    visiting = true;
                    visitDone = false;
                    before = Snapshot();
                    lastMoney = before.money;
                    collected = spent = 0;
                    visit_->Begin(policy_.spending);
                }
                // Money in and out as the balance moves.
                auto account = [&] {
                    const int64_t m = PlayerData::Instance().curMoney;
                    (m > lastMoney ? collected : spent) += std::llabs(m - lastMoney);
                    lastMoney = m;
                };
                account();
                if (!visitDone && visit_->Step()) {
                    account();
                    visitDone = true;
                    BalanceRow r = row("home");
                    r.index = ++visits;
                    r.levelId = PlayerData::Instance().nMaxLevelID;
                    r.levelLimit = levelLimit;
                    r.coinsCollected = collected;
                    r.spent = spent;
                    r.spentOn = visit_->Purchases();
                    onRow(r);
                    // The idle player closes the game here and comes back after the gap.
                    offline += static_cast<int64_t>(std::llround(policy_.offlineHours * 3600));
                    reported = won.size();
                    visiting = false;
                    if (static_cast<int>(won.size()) >= levels_) return false;
                }
                if (visiting) return true;
            }
            if (static_cast<int>(reported) >= levels_) return false;
            bot.Step();
            if (engine::Time::timeAsDouble() >= cap) engine::Log::Error("balance run stuck at level " + std::to_string(PlayerData::Instance().nMaxLevelID) + " t=" + std::to_string(engine::Time::timeAsDouble()) + " cap=" + std::to_string(cap));
            return engine::Time::timeAsDouble() < cap;
        });
    }
    engine::Log::Info("balance run ends at game time " + std::to_string(engine::Time::timeAsDouble()) +
                      (engine::Application::isQuitting() ? " (quit)" : ""));
    engine::Runtime::Reset(nullptr);
    engine::Singletons::ResetAllForTests();
    engine::HostPlayer::SetCurrentActivity(nullptr);
    engine::WallClock::Set(nullptr);
    fs::remove_all(dataDir, ec);
    return ok;
}
