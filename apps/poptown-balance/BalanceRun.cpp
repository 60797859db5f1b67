/*
 * Plays the game headless under two bots and reports what happened as rows, which can also be
 * written to CSV and read back. Play prepares a private data folder, a manual clock and a seeded
 * random generator, then does its work in a callback that the app runs frame by frame. A won level
 * is queued by the runner bot, written as a "level" row when the player arrives home, and followed
 * by a home visit that ends in a "home" row. Snapshots of what the player owns, taken before and
 * after the visit, show what was bought.
 */
#include "BalanceRun.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "ContentChecker.h"
#include "HomeBotVisit.h"
#include "engine/app/App.h"
#include "engine/app/EngineState.h"
#include "engine/app/Platform.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/host/HostPlayer.h"
#include "engine/host/RecordingHost.h"
#include "engine/input/Input.h"
#include "engine/input/TouchBot.h"
#include "game/boot/GameBoot.h"
#include "game/home/BuildingData.h"
#include "game/home/BuildingSystem.h"
#include "game/home/SkinData.h"
#include "game/home/SkinSystem.h"
#include "game/player/ScoreSystem.h"
#include "game/runner/LevelSystem.h"
#include "game/save/AbilityModel.h"
#include "game/save/PlayerData.h"
#include "game/tables/CSVBuildingUnlock.h"
#include "game/tables/CSVSkinConfig.h"
#include "game/ui/SceneMgr.h"

namespace fs = std::filesystem;

namespace {
// CSV text fields never hold commas or quotes here (labels, ids); quote them for the spreadsheet.
std::string Q(const std::string& s) { return "\"" + s + "\""; }
// Undoes Q. The size check keeps a lone quote character from being read as both ends, and text
// without quotes comes back unchanged.
std::string UnQ(std::string s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}
// A stream's default of six significant digits would turn long runs into values like 1.23457e+06,
// so seconds are written with three fixed decimals.
std::string Fixed(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", v);
    return b;
}

// The player's state the rows report.
struct Owned {
    int64_t money = 0;
    std::vector<int> buildings; // unlocked, in table order
    std::vector<int> abilityLevels; // per kind 1..5
    std::vector<int> skins;         // owned
    int skin = 1;                   // worn

    // Levels 3 and 1 become "1:3|2:1"; the number before the colon is the ability kind, counted
    // from 1.
    std::string Abilities() const {
        std::string s;
        for (size_t k = 0; k < abilityLevels.size(); ++k)
            s += (k ? "|" : "") + std::to_string(k + 1) + ":" + std::to_string(abilityLevels[k]);
        return s;
    }
};
// Copies plain values out of the live game objects, so a snapshot taken before a visit stays as it
// was while the visit changes the game.
Owned Snapshot() {
    Owned o;
    auto& data = PlayerData::Instance();
    o.money = data.curMoney;
    auto& bs = BuildingSystem::Instance();
    // An id without building data is skipped. The order comes from the building system, so two
    // snapshots list buildings alike.
    for (int id : bs.order())
        if (BuildingData* b = bs.GetBuildingData(id); b && b->isUnlock()) o.buildings.push_back(id);
    // Kind k lands at index k - 1, which Abilities and Purchases turn back by adding one.
    for (int kind = 1; kind <= 5; ++kind) o.abilityLevels.push_back(data.GetPlayerAbility(kind).level());
    auto& skins = SkinSystem::Instance();
    for (const auto& row : CSVSkinConfig::Instance().Items())
        if (SkinData* s = skins.GetSkinData(row.nID); s && s->isUnlock()) o.skins.push_back(row.nID);
    o.skin = data.curSkinID;
    return o;
}

bool Has(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// What a visit bought, read from what the player owns before and after: "building 4; ability 1 lv 3; skin 2".
std::string Purchases(const Owned& before, const Owned& after) {
    std::string s;
    auto add = [&s](const std::string& what) { s += (s.empty() ? "" : "; ") + what; };
    for (int id : after.buildings)
        if (!Has(before.buildings, id)) add("building " + std::to_string(id));
    // Lists each level gained, so going from level 1 to 3 gives "lv 2" and "lv 3". The double
    // bound keeps both vectors in range when one is shorter.
    for (size_t k = 0; k < after.abilityLevels.size() && k < before.abilityLevels.size(); ++k)
        for (int lv = before.abilityLevels[k] + 1; lv <= after.abilityLevels[k]; ++lv)
            add("ability " + std::to_string(k + 1) + " lv " + std::to_string(lv));
    for (int id : after.skins)
        if (!Has(before.skins, id)) add("skin " + std::to_string(id));
    if (after.skin != before.skin) add("wears skin " + std::to_string(after.skin));
    return s;
}

// The labels of each gate row the runner bot saw, and the rows whose better gate shows a no-op label.
void GateColumns(const RunnerBot::LevelReport& w, BalanceRow& r) {
    for (size_t i = 0; i < w.gatePairs.size(); ++i) {
        r.gates += (i ? ";" : "") + w.gatePairs[i];
        // A row without a recorded choice still gets its separator and an empty entry, so entry n
        // of gates_taken belongs to entry n of gates.
        r.gatesTaken += (i ? ";" : "") + (i < w.gatesTaken.size() ? w.gatesTaken[i] : std::string());
        // The better gate of the row: the one a careful player takes.
        std::string bestLabel;
        // Lower than a prediction is expected to be, so the first label that can be predicted
        // becomes the best.
        double best = -1e18;
        std::istringstream in(w.gatePairs[i]);
        for (std::string l; std::getline(in, l, '|');) {
            while (!l.empty() && l.front() == ' ') l.erase(0, 1);
            while (!l.empty() && l.back() == ' ') l.pop_back();
            double out = 0;
            // A label counts as a rival when it has none of the operator prefixes tested here and
            // no trailing percent sign; Predict is told which case it is.
            const bool rival = !l.empty() && l[0] != '+' && l[0] != '-' && l[0] != 'x' && l.back() != '%' &&
                               l.rfind("\xC3\xB7", 0) != 0;
            // Gates are compared by their outcome from a score of 1000. On a tie the earlier label
            // stays, because the test is strict.
            if (RunnerBot::Predict(l, 1000, rival, out) && out > best) best = out, bestLabel = l;
        }
        // bestLabel stays empty when no label of the row could be predicted, and the row is then
        // not counted.
        if (!bestLabel.empty() && ContentChecker::IsNoOpLabel(bestLabel, false)) {
            ++r.noOpRows;
            // Rows are numbered from 1 here, and Findings splits the entry at its first colon.
            r.noOpGates += (r.noOpGates.empty() ? "" : ";") + std::to_string(i + 1) + ":" + bestLabel;
        }
    }
}
} // namespace

// Names 25 columns. Their order must match Csv and FromCsv, and the field count checked in FromCsv
// has to change along with it.
std::string BalanceRow::Header() {
    return "kind,policy,seed,index,level_id,level_limit,plates,gates,gates_taken,noop_rows,noop_gates,score_before,"
           "multiplier,score_after,popcorn_home,coins_collected,spent,spent_on,balance,buildings,ability_levels,skin,"
           "deaths,game_s,wall_s";
}

// Quotes the fields that hold joined lists, the ones FromCsv passes through UnQ. No line end is
// added.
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
    // Quote characters stay in the field and only switch the state, so a comma inside quotes does
    // not split; UnQ strips the quotes later.
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) f.push_back(cur), cur.clear();
        else cur += c;
    }
    f.push_back(cur);
    // The check on the first field also turns away the header line, whose first field is "kind".
    if (f.size() != 25 || (f[0] != "level" && f[0] != "home")) return false;
    // The number conversions throw on text that is not a number or is out of range. The caller
    // then gets false, but `r` may already be partly filled and should not be used.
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
    : policy_(std::move(policy)), seed_(seed), levels_(levels), roots_(std::move(roots)) {}

bool BalanceRun::Play(const std::function<void(const BalanceRow&)>& onRow) {
    // A fresh player in a folder of its own; memory-backed when the machine has one (saves fsync).
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    // Process id and seed in the name keep runs in parallel processes apart. A leftover folder of
    // the same name is removed first, so no old save is loaded.
    const fs::path dataDir = base / ("poptown-balance-" + std::to_string(::getpid()) + "-" + std::to_string(seed_));
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    fs::create_directories(dataDir);

    engine::EngineState::ResetForTests();
    engine::Log::SetEchoToStderr(std::getenv("POPTOWN_BALANCE_LOG") != nullptr);
    auto roots = engine::Application::contentRoots();
    // Inserted in front of the existing roots and in their given order, so the caller's folders
    // come first.
    roots.insert(roots.begin(), roots_.begin(), roots_.end());
    engine::Application::SetContentRoots(roots);
    engine::Application::SetPersistentDataPath(dataDir);
    // The player's clock: play time as it passes, plus the gaps between sessions.
    const int64_t start = 86400LL * 365 * 56;
    engine::ManualWallClock wall(start);
    // Hands over the address of a local, so `wall` has to outlive the app; the app lives in the
    // inner block below and is gone first.
    engine::WallClock::Set(&wall);
    engine::Random::InitState(seed_);
    engine::HeadlessPlatform platform;
    engine::HostPlayer::SetCurrentActivity(std::make_shared<engine::RecordingHost>());
    auto touches = std::make_shared<engine::TouchBot>();
    GameBoot::Register();

    bool ok = true;
    {
        engine::App app(platform);
        engine::Input::AddFeeder(touches); // after the runtime is made, as the app does
        ok = GameBoot::Boot();
        // Both bots on the same finger, as the app's autoplay plays: the runner bot leaves the home alone.
        RunnerBot bot(touches, seed_, policy_.runner);
        bot.goStraightOnFromHome = false;
        HomeBotVisit visit(touches, seed_);
        std::vector<RunnerBot::LevelReport> won;
        // Only stores the report. The row waits until the arrival at home, when the popcorn
        // carried there is known.
        bot.onLevelWon = [&won](const RunnerBot::LevelReport& r) { won.push_back(r); };
        int64_t offline = 0;
        int levelLimit = 0;
        bool hooked = false, arrived = false, visiting = false;
        int arrivedScore = 0;
        size_t reported = 0;
        int visits = 0;
        Owned before;
        int64_t collected = 0, spent = 0, lastMoney = 0;
        // Fills the fields both kinds share; callers add the rest. The wall time is taken as a
        // difference to `start`, so rows begin near zero.
        auto row = [&](const char* kind, const Owned& now) {
            BalanceRow r;
            r.kind = kind;
            r.policy = policy_.name;
            r.seed = seed_;
            r.levelLimit = levelLimit;
            r.balance = now.money;
            r.buildings = static_cast<int>(now.buildings.size());
            r.abilityLevels = now.Abilities();
            r.skin = now.skin;
            r.gameSeconds = engine::Time::timeAsDouble();
            r.wallSeconds = static_cast<double>(wall.UtcSeconds() - start);
            return r;
        };
        // Money in and out as the balance moves.
        auto account = [&] {
            // Splits each change of the balance by its sign: 100 to 130 to 90 adds 30 to collected
            // and 40 to spent. Only the net change between two calls is visible, so it has to run
            // on each frame of a visit.
            const int64_t m = PlayerData::Instance().curMoney;
            (m > lastMoney ? collected : spent) += std::llabs(m - lastMoney);
            lastMoney = m;
        };
        // A stuck game still ends: ten minutes of game time a level and its visit is far more than any needs.
        const double cap = 600.0 * levels_ + 60;
        // Called frame by frame; returning false ends the run. Within a frame the clock is set
        // first, then a pending arrival is handled, then the bots move.
        app.Run([&] {
            // After a failed boot the loop ends at once, and Play returns false.
            if (!ok) return false;
            // Rebuilt from its parts on each frame, so a gap added to `offline` shows up as a
            // jump: with one 24 h gap and 120 s played, the clock stands at start + 86520.
            wall.Set(start + offline + static_cast<int64_t>(engine::Time::timeAsDouble()));
            // Remembered whenever a level system exists, so the value is still there if it is gone
            // by the time the row is written.
            if (auto* level = LevelSystem::Instance.get()) levelLimit = level->levelLimitNum;
            // The scene manager may not exist in the first frames, so this waits for it and then
            // adds the handler just once.
            if (auto* scenes = SceneMgr::Instance.get(); scenes && !hooked) {
                hooked = true;
                // The home's arrival, before its machine starts on the popcorn carried home.
                scenes->onHomeArrival.Add([&] {
                    arrived = true;
                    arrivedScore = ScoreSystem::Instance().curScore();
                });
            }
            if (arrived) {
                arrived = false;
                if (won.size() > reported) {
                    const RunnerBot::LevelReport& w = won[reported];
                    // Taken before the visit begins, since it serves both as the state of the
                    // level row and as the baseline for the purchases.
                    before = Snapshot();
                    BalanceRow r = row("level", before);
                    r.index = static_cast<int>(reported) + 1;
                    r.levelId = w.levelId;
                    r.plates = w.plates;
                    GateColumns(w, r);
                    r.scoreBefore = w.finalScore;
                    r.multiplier = w.multiple;
                    // The product is formed in 64 bits so a large score cannot overflow, and the
                    // division drops the fraction: 333 at 150 percent gives 499.
                    r.scoreAfter = static_cast<int>(int64_t{w.finalScore} * w.multiple / 100);
                    r.popcornHome = arrivedScore;
                    r.deaths = w.deaths;
                    onRow(r);
                    reported = won.size();
                }
                visiting = true;
                // Starts the count from the snapshot's balance, so money that moved since then
                // falls to this visit.
                lastMoney = before.money;
                collected = spent = 0;
                visit.Begin(policy_.spending);
            }
            bot.Step();
            if (visiting) {
                // Books what moved since the last frame; the second call below catches changes
                // made by the visit's final step before the row is built.
                account();
                if (visit.Step()) {
                    account();
                    visiting = false;
                    const Owned now = Snapshot();
                    BalanceRow r = row("home", now);
                    r.index = ++visits;
                    r.levelId = PlayerData::Instance().nMaxLevelID;
                    r.coinsCollected = collected;
                    r.spent = spent;
                    r.spentOn = Purchases(before, now);
                    onRow(r);
                    // The idle player closes the game here and comes back after the gap.
                    offline += static_cast<int64_t>(std::llround(policy_.offlineHours * 3600));
                    // The run is measured in finished visits, so the last level still gets its
                    // home row.
                    if (visits >= levels_) return false;
                }
            }
            if (engine::Time::timeAsDouble() < cap) return true;
            // A stuck run is logged but leaves `ok` alone, so Play still returns true and the
            // caller sees fewer rows.
            engine::Log::Error("balance run stuck at level " + std::to_string(PlayerData::Instance().nMaxLevelID));
            return false;
        });
    }
    engine::Log::Info("balance run ends at game time " + std::to_string(engine::Time::timeAsDouble()) +
                      (engine::Application::isQuitting() ? " (quit)" : ""));
    // Comes after the inner block has destroyed the app and the bots, and before their data folder
    // is deleted.
    engine::EngineState::ResetForTests();
    fs::remove_all(dataDir, ec);
    return ok;
}
