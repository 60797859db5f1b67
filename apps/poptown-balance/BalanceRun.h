#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HomeVisit.h"
#include "game/bots/RunnerBot.h"

// One simulated player: a policy with its runner slips, its spending and its sessions.
struct PlayerPolicy {
    std::string name;
    RunnerBot::Policy runner;
    HomeVisit::Spending spending = HomeVisit::Spending::GREEDY;
    double offlineHours = 0; // wall-clock gap after every home visit (0: plays on)
};

// One CSV row: a runner level or a home visit.
struct BalanceRow {
    std::string kind; // "level" or "home"
    std::string policy;
    uint64_t seed = 0;
    int index = 0; // running number of the level or visit
    int levelId = 0;
    int levelLimit = 0;
    int plates = 0;
    std::string gates;      // the labels of each row, rows joined by ";"
    std::string gatesTaken; // the label steered to in each row
    int noOpRows = 0;       // rows whose better gate shows a no-op label
    std::string noOpGates;  // "row:label" of those rows, joined by ";"
    int scoreBefore = 0;    // score at the finish
    int multiplier = 100;   // claimed, in percent
    int scoreAfter = 0;     // after the multiplier
    int popcornHome = 0;    // carried into the home (with the end-of-level ability factor)
    int64_t coinsCollected = 0;
    int64_t spent = 0;
    std::string spentOn;
    int64_t balance = 0;
    int buildings = 0;         // unlocked
    std::string abilityLevels; // "1:3|2:1|..."
    int skin = 1;
    int deaths = 0;
    double gameSeconds = 0; // game time since the start
    double wallSeconds = 0; // the player's clock since the start, offline gaps included

    static std::string Header();
    std::string Csv() const;
    static bool FromCsv(const std::string& line, BalanceRow& out);
};

// Boots the real game in this process, headless, on a fresh data folder, and plays `levels` runner
// levels with the runner bot and a home visit with the home bot after each, both on one set of
// touches; every row goes to `onRow` as it happens.
class BalanceRun {
public:
    // `roots` are read before the built-in content (a designer's folder and its packed tables).
    BalanceRun(PlayerPolicy policy, uint64_t seed, int levels, std::vector<std::filesystem::path> roots);
    // False when the game could not boot; rows written so far stay.
    bool Play(const std::function<void(const BalanceRow&)>& onRow);

private:
    PlayerPolicy policy_;
    uint64_t seed_;
    int levels_;
    std::vector<std::filesystem::path> roots_;
};
