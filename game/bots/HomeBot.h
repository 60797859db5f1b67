#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {
class BoxCollider;
class Button;
class GameObject;
class TouchBot;
} // namespace engine
class NextLevel;
class UnlockBuildingArea;
class UnlockSkinAreaModel;
class UpgradeAreaModel;

// Plays the home through touches only (the floating joystick and the windows' buttons), from what
// a player sees: the balance in the home window, the coins on the stacks and the coin markers, the
// pads' price texts, the stations and the door. After the conversion it collects the machine's
// coins, building income and random coins, buys an ability level it can afford, pays into the
// cheapest unlock pad it can pay, now and then wears a new skin, rides a station when that is
// shorter than walking, taps through the guides and leaves by the go button or the door.
class HomeBot {
public:
    struct VisitReport {
        int visit = 0;
        int coinsCollected = 0;   // money picked up, as the balance shows it
        int moneySpent = 0;       // money paid into pads
        int buildingsUnlocked = 0;
        int abilityLevels = 0;
        int skinsWorn = 0;
        int guidesShown = 0;      // picture tips read
        int stationsUsed = 0;
        std::string exit;         // "go button" or "door"
        double seconds = 0;       // game time from the arrival to leaving
    };

    HomeBot(std::shared_ptr<engine::TouchBot> touch, uint64_t seed);
    // Looks and touches for the coming frame; call once before every frame.
    void Step();
    std::function<void(const VisitReport&)> onVisitDone;
    int visits() const { return visits_; }
    // The visit under way (or the last one) as far as it has got.
    const VisitReport& visitSoFar() const { return report_; }
    // The longest a visit may take before the bot goes back to running.
    double maxVisitSeconds = 240;
    // What a visit spends on besides unlock pads: a careless player leaves ability levels and skins alone.
    bool buyAbilities = true;
    bool buySkins = true;

private:
    enum class Goal { NONE, MACHINE, PRODUCER, COIN, ABILITY, UNLOCK, SKIN, STATION, DOOR };
    struct Target {
        Goal goal = Goal::NONE;
        engine::Ref<engine::GameObject> object; // what to stand on (its trigger's centre)
        glm::vec3 point{0};
        int value = 0; // the price left, for pads
        engine::Ref<engine::BoxCollider> box; // the object's first box, once found (kept while it lives)
    };

    void BeginVisit();
    void EndVisit(const std::string& exit);
    void Watch();
    bool TapButton(const engine::Button* button);
    void Release();
    void WalkToward(const glm::vec3& point);
    bool ReadBalance(int& money, int& limit) const;
    static bool ReadBalanceNow(int& money, int& limit);
    glm::vec3 Me() const;
    Target Choose();
    bool StillWorth(const Target& t) const;
    Target ViaStation(const Target& goal) const;
    // StandPoint of the target's object, its box looked up once.
    glm::vec3 TargetPoint();

    std::shared_ptr<engine::TouchBot> touch_;
    std::mt19937_64 rng_;
    bool inVisit_ = false;
    bool fingerDown_ = false;
    glm::vec2 origin_{540, 960};
    int cooldown_ = 0;
    int visits_ = 0;
    VisitReport report_;
    double visitStart_ = 0;
    Target target_;
    Target final_;        // where a station ride leads
    double standSince_ = -1;
    std::string standText_; // an upgrade pad's value when the stand began
    int standMoney_ = 0;
    double standChangedAt_ = 0;
    engine::Ref<engine::GameObject> justDone_; // the pad last finished
    glm::vec3 lastPos_{0};
    double lastMoveAt_ = 0;
    double sidestepUntil_ = -1;
    glm::vec3 sidestep_{0};
    int lastMoney_ = -1;
    bool tipsOpen_ = false;
    bool wantSkin_ = false;
    bool leaveByDoor_ = false;
    bool leaving_ = false;
    int unlockPadsAtStart_ = 0;
    // Each upgrade pad's current value text, in the order first seen (a handful: found by a walk).
    std::vector<std::pair<const void*, std::string>> abilityShown_;
    const void* wornPad_ = nullptr;
    // Watch's lists, kept between frames for their buffers.
    std::vector<UnlockBuildingArea*> watchedUnlocks_;
    std::vector<UpgradeAreaModel*> watchedUpgrades_;
    std::vector<UnlockSkinAreaModel*> watchedSkins_;
    std::vector<NextLevel*> doors_; // WalkToward's, likewise
    // The balance as shown in the frame `balanceFrame_` (read once per frame).
    mutable int64_t balanceFrame_ = -1;
    mutable bool balanceShown_ = false;
    mutable int balanceMoney_ = 0, balanceLimit_ = 0;
};
