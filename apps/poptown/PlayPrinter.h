#pragma once
#include <string>

#include "game/bots/HomeBot.h"
#include "game/bots/RunnerBot.h"

// Prints what the game does as it happens, each line stamped with game and real time: game states,
// scene loads and hand-overs, the transition and loading windows, the bots' won levels and home visits.
class PlayPrinter {
public:
    // Seconds of real time since the first call (made at process start).
    static double RealNow();
    static void Print(const std::string& what);
    static void PrintLevelWon(const RunnerBot::LevelReport& report);
    static void PrintHomeVisit(const HomeBot::VisitReport& report);
    // The home visits' totals (`sum`, `seconds`) and what the save holds: open buildings, ability levels, worn skin.
    static void PrintHomeSummary(int visits, const HomeBot::VisitReport& sum, double seconds);

    // Game states from now on.
    void WatchGameStates();
    // Hand-overs of the scene manager the boot made (subscribe before other listeners, so the line
    // comes first).
    void WatchHandOvers();
    // Once per frame: a newly loaded scene, the transition window opening or closing, a new loading line.
    void Frame();

private:
    std::string lastScene_;
    bool transOpen_ = false;
    std::string loadingLine_;
};
