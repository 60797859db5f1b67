/*
 * Reports the game's progress as stdout lines that all go through Print. Game states and
 * hand-overs are printed by subscribed callbacks at the moment they fire, while Frame polls the
 * active scene and two windows and prints only when something differs from what it remembered in
 * lastScene_, transOpen_ and loadingLine_. The bots' reports are passed in by the caller.
 * WatchGameStates can be called before the boot, but WatchHandOvers needs the SceneMgr to exist.
 */
#include "PlayPrinter.h"

#include <cstdio>

#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/reflect/EnumTable.h"
#include "game/boot/GameStateMgr.h"
#include "game/boot/UILoading.h"
#include "game/ui/SceneMgr.h"
#include "game/ui/UITranslateScene.h"
#include "game/home/BuildingSystem.h"
#include "game/save/PlayerData.h"
#include "game/ui/UIWindowMgr.h"

double PlayPrinter::RealNow() {
    static const engine::SystemClock clock;
    // Set once, by the first call, so a late first call would shift every real time printed
    // afterwards.
    static const double start = clock.Now();
    return clock.Now() - start;
}

void PlayPrinter::Print(const std::string& what) {
    std::printf("[game %8.3f s | real %8.3f s] %s\n", engine::Time::timeAsDouble(), RealNow(), what.c_str());
    // Flushed per line, so that output into a pipe or file appears as it happens and stays in
    // order with stderr.
    std::fflush(stdout);
}

void PlayPrinter::PrintLevelWon(const RunnerBot::LevelReport& r) {
    std::string gates;
    // Gates are collected in a string, outside the fixed buffer below, so a long list is not cut
    // off.
    for (const auto& g : r.gatePairs) gates += " [" + g + "]";
    char line[160];
    // multiple is in hundredths, and %02d keeps the leading zero: 205 prints as x2.05.
    std::snprintf(line, sizeof line, "level %d won: %d plates, score %d, multiplier x%d.%02d, %.1f s, %d deaths;",
                  r.levelId, r.plates, r.finalScore, r.multiple / 100, r.multiple % 100, r.seconds, r.deaths);
    Print(line + std::string(" gates") + gates);
}

void PlayPrinter::PrintHomeVisit(const HomeBot::VisitReport& r) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "home visit %d: coins collected %d, money spent %d, buildings unlocked %d, ability levels bought %d, "
                  "skins worn %d, guides shown %d, stations used %d, left by %s, %.1f s",
                  r.visit, r.coinsCollected, r.moneySpent, r.buildingsUnlocked, r.abilityLevels, r.skinsWorn,
                  r.guidesShown, r.stationsUsed, r.exit.c_str(), r.seconds);
    Print(line);
}

void PlayPrinter::PrintHomeSummary(int visits, const HomeBot::VisitReport& sum, double seconds) {
    std::string unlocked, abilities;
    // order() gives the sequence of the ids; an id without building data is skipped.
    for (int id : BuildingSystem::Instance().order())
        if (const auto* b = BuildingSystem::Instance().GetBuildingData(id); b && b->isUnlock())
            unlocked += (unlocked.empty() ? "" : " ") + std::to_string(id);
    for (int kind = 1; kind <= 5; ++kind)
        abilities += (kind > 1 ? " " : "") + std::to_string(PlayerData::Instance().GetPlayerAbility(kind).level());
    char head[96];
    std::snprintf(head, sizeof head, "home: %d visits, %.1f s, ", visits, seconds);
    Print(head + std::string("coins collected ") + std::to_string(sum.coinsCollected) + ", money spent " +
          std::to_string(sum.moneySpent) + ", buildings unlocked " + std::to_string(sum.buildingsUnlocked) +
          ", ability levels bought " + std::to_string(sum.abilityLevels) + ", skins worn " +
          std::to_string(sum.skinsWorn) + ", guides shown " + std::to_string(sum.guidesShown) + ", stations used " +
          std::to_string(sum.stationsUsed) + "; buildings open: " + unlocked + "; ability levels (kinds 1-5): " +
          abilities + "; skin worn " + std::to_string(PlayerData::Instance().curSkinID));
}

void PlayPrinter::WatchGameStates() {
    // The lambda captures nothing, so the subscription does not depend on this printer staying
    // alive.
    GameStateMgr::Instance().onGameStateChange.Add([](EGAMESTATE s) { Print("state " + engine::EnumName(s)); });
}

void PlayPrinter::WatchHandOvers() {
    // Without a SceneMgr nothing is subscribed and no hand-over is printed, so call this after the
    // boot.
    if (auto* scenes = SceneMgr::Instance.get())
        scenes->onHandOver.Add([](ESCENEINDEX s) { Print("hand-over " + engine::EnumName(s)); });
}

void PlayPrinter::Frame() {
    auto* scene = engine::SceneManager::GetActiveScene();
    // The scene must have finished loading and have an address. Loading the same address twice in
    // a row prints one line.
    if (scene && scene->isLoaded() && scene->address() != lastScene_ && !scene->address().empty()) {
        lastScene_ = scene->address();
        Print("scene loaded " + lastScene_);
    }
    auto& windows = UIWindowMgr::Instance();
    const bool open = windows.IsWindowOpened(EWINDOWINDEX::TRANSSCENE);
    // Only a change since the last frame prints; a window that opens and closes between two calls
    // goes unnoticed.
    if (open != transOpen_) {
        transOpen_ = open;
        auto* trans = dynamic_cast<UITranslateScene*>(windows.GetWindow(EWINDOWINDEX::TRANSSCENE));
        Print(open ? "window TRANSSCENE open to " + engine::EnumName(trans->targetScene) + ", picture " +
                         (trans->bgImage ? trans->bgImage->sprite : std::string("none"))
                   : "window TRANSSCENE closed");
    }
    if (auto* loading = dynamic_cast<UILoading*>(windows.GetWindow(EWINDOWINDEX::LOADING))) {
        const std::string line = loading->textDec ? loading->textDec->text : "";
        const float value = loading->slid ? loading->slid->value() : 0;
        // Cuts the number to two decimals without rounding: 0.257 becomes "0.25". Slider moves
        // that leave these digits alone print no new line.
        const std::string shown = line + " | slider " + std::to_string(value).substr(0, 4);
        // Remembers the text while printing it. It is kept when the window goes away, so a window
        // that comes back with the same text stays silent.
        if (shown != loadingLine_) Print("loading window: " + (loadingLine_ = shown));
    }
}
