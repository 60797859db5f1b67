#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class TouchBot;
class Button;
}
class Door;
class EnabledObjects;

// Plays the game through touches only, from what a player sees: gate labels and where they
// stand, hazards in the lane ahead, the buttons of the open window. It taps the battle window to
// start, steers to the better gate of each row, jumps hazards, continues after a death, and at
// the settlement sometimes waits for the arrow's best zone and claims the multiplier. The home is
// the home bot's; alone, this bot goes straight on to the next level from there.
class RunnerBot {
public:
    struct LevelReport {
        int levelId = 0;
        int plates = 0;
        std::vector<std::string> gatePairs; // the labels of each gate row, as seen
        std::vector<std::string> gatesTaken; // per row, the label it steered to
        int finalScore = 0;                 // when the level was won
        int multiple = 100;                 // claimed multiplier in percent (100: without)
        int deaths = 0;
        double seconds = 0;                 // game time from the first tap to the win
    };

    // How a player plays; the defaults are the careful player that always takes the better gate.
    struct Policy {
        double wrongGateShare = 0;    // gate rows where it steers to the worse gate
        double missShare = 0;         // hazards in its lane it does not jump
        double multiplierShare = 0.5; // settlements claimed with the multiplier (waiting for the best zone)
    };

    RunnerBot(std::shared_ptr<engine::TouchBot> touch, uint64_t seed);
    RunnerBot(std::shared_ptr<engine::TouchBot> touch, uint64_t seed, Policy policy);
    ~RunnerBot();
    // Looks and touches for the coming frame; call once before every frame.
    void Step();
    std::function<void(const LevelReport&)> onLevelWon;
    int levelsWon() const { return won_; }
    // Without a home bot, the home is left at once for the next level, as its go button would.
    bool goStraightOnFromHome = true;

    // The score a gate label leads to from `score` ("+200g", "-1.5kg", "x2", "120%", "-75%", "÷2",
    // a rival's "300g"); false when the label is not a gate's.
    static bool Predict(const std::string& label, int score, bool rival, double& out);

private:
    bool Tap(const engine::Button* button);
    // Predict, answered from the last few questions when asked again.
    bool PredictKept(const std::string& label, int score, bool rival, double& out);
    bool Slip(double share);
    void Report(int multiple);
    void PlayRun();
    void SteerToward(float x);
    // Where a gate's x will be when it reaches the character (a sliding one keeps sliding).
    static float ArrivalX(const Door& d, float characterZ);
    float CharacterX() const;

    std::shared_ptr<engine::TouchBot> touch_;
    std::mt19937_64 rng_;
    Policy policy_;
    std::mt19937_64 slipRng_; // the policy's slips, apart from the settlement's draw
    bool wrongRow_ = false;
    const void* lastHazard_ = nullptr;
    bool missHazard_ = false;
    const void* lastLone_ = nullptr; // the last gate met on its own, and whether it is not dodged
    bool missLone_ = false;
    bool fingerDown_ = false;
    glm::vec2 finger_{540, 600};
    int cooldown_ = 0; // frames before the next window tap
    int won_ = 0;
    LevelReport current_;
    bool inLevel_ = false;
    double startTime_ = 0;
    float aimX_ = 0;
    float lastRowZ_ = 1e9f;
    std::unique_ptr<EnabledObjects> candidates_; // PlayRun's gates and hazards, kept between frames
    std::vector<std::pair<const Door*, const std::string*>> nearestRow_; // PlayRun's nearest gates and labels
    struct Guess {
        std::string label;
        int score = 0;
        bool rival = false;
        bool ok = false;
        double out = 0;
    };
    std::vector<Guess> guesses_; // PredictKept's, oldest first
    bool claimWithMultiplier_ = false;
    bool decided_ = false;
    bool reported_ = false;
    int settleWait_ = 0;
};
