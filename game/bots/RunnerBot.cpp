/*
 * Plays a running level through touches, one Step per call. Step looks at the scene, the windows
 * and the level state, then taps a button, waits, or hands the frame to PlayRun. PlayRun reads the
 * gates ahead, has their labels turned into predicted scores, settles on a sideways aim and either
 * swipes for a jump or lets SteerToward drag the finger. The steering finger is shared state, so
 * taps and the end of the run lift it first. A report is begun at the start tap, filled during the
 * run and handed out once after the claim.
 */
#include "game/bots/RunnerBot.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Time.h"
#include "engine/input/TouchBot.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TextMesh.h"
#include "game/bots/EnabledObjects.h"
#include "game/player/PlayerSystem.h"
#include "game/runner/hazards/Cliff.h"
#include "game/runner/track/Door.h"
#include "game/runner/track/PlateSystem.h"
#include "game/runner/hazards/HurtObstacle.h"
#include "game/runner/LevelSystem.h"
#include "game/player/ScoreSystem.h"
#include "game/runner/finish/SetArrow.h"
#include "game/runner/finish/Settlement.h"
#include "game/save/PlayerData.h"
#include "game/windows/BattleUI.h"
#include "game/windows/DeadUI.h"
#include "game/ui/SceneMgr.h"
#include "game/ui/UIWindowMgr.h"

using ELS = LevelSystem::ELEVELSTATE;

namespace {
// How far to the side a dodge goes: the character stops at 4, and a sliding rival reaches 3.6.
constexpr float kDodgeX = 3.9f;

// The number in a label: "1.25kg" -> 1250 grams, "200g" -> 200, "2" -> 2.
bool Number(std::string s, double& out) {
    double k = 1;
    // "kg" has to be tested before "g", since it ends in "g" too and would leave a stray "k"
    // behind.
    if (s.size() > 2 && s.compare(s.size() - 2, 2, "kg") == 0) k = 1000, s.resize(s.size() - 2);
    else if (!s.empty() && s.back() == 'g') s.pop_back();
    // strtod reads nothing from an empty string and stops at its terminator, which the last check
    // would accept as a valid 0.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end) * k;
    // The whole text must be a number, so "12a" is refused. By then out has been written, so
    // callers must go by the return value.
    return end && *end == '\0';
}

// The text a gate shows: its own label, or the visible look's text for a rival.
const std::string& LabelOf(const Door& d) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string kNone;
    if (d.countType != Door::CountType::ACTOR) return d.textMesh ? d.textMesh->text : kNone;
    for (const engine::Ref<engine::SpriteRenderer>& look : {d.actorBlue, d.actorRed})
        if (look && look->gameObject()->activeInHierarchy())
            if (auto* t = look->GetComponentInChildren<engine::TextMesh>()) return t->text;
    return kNone;
}
} // namespace

RunnerBot::RunnerBot(std::shared_ptr<engine::TouchBot> touch, uint64_t seed) : RunnerBot(std::move(touch), seed, Policy{}) {}

// Slips draw from a generator of their own, so changing how often the policy slips does not shift
// the draws of rng_, which settles the multiplier claim.
RunnerBot::RunnerBot(std::shared_ptr<engine::TouchBot> touch, uint64_t seed, Policy policy)
    : touch_(std::move(touch)), rng_(seed), policy_(policy), slipRng_(seed ^ 0x9E3779B97F4A7C15ull),
      candidates_(std::make_unique<EnabledObjects>(std::initializer_list<const engine::TypeInfo*>{
          &Door::StaticTypeInfo(), &HurtObstacle::StaticTypeInfo(), &Cliff::StaticTypeInfo()})) {}

// Defined here, where EnabledObjects is a complete type, as unique_ptr needs in order to delete
// it.
RunnerBot::~RunnerBot() = default;

// True with a probability of share. A share of 0 or less draws nothing and leaves the generator
// where it was.
bool RunnerBot::Slip(double share) {
    return share > 0 && std::uniform_real_distribution<double>(0, 1)(slipRng_) < share;
}

// Works out the score after passing a gate from its label, and returns false for a label it can't
// read. The order of the tests matters, because a label such as "-20%" fits both the percent and
// the minus form.
bool RunnerBot::Predict(const std::string& label, int score, bool rival, double& out) {
    if (label.empty()) return false;
    const double s = score;
    double v = 0;
    if (rival) {
        if (!Number(label, v)) return false;
        // With 300 against a rival of 200 the result is 500; with 100 against 200 it is -100.
        // Equal weights count as a win.
        out = s >= v ? s + v : s - v; // lighter than the rival: it takes its weight
        return true;
    }
    // The division sign takes two bytes in UTF-8, so it is matched as a prefix and not by the
    // first char.
    const std::string divide = "\xC3\xB7";
    if (label.rfind(divide, 0) == 0) {
        if (!Number(label.substr(divide.size()), v) || v <= 0) return false;
        return out = s / v, true;
    }
    if (label[0] == 'x') return Number(label.substr(1), v) && (out = s * v, true);
    if (label.back() == '%') {
        // Cuts off the percent sign and a leading minus. From a score of 500, "-20%" gives 500 *
        // 80 / 100 = 400, and "150%" gives 750.
        if (!Number(label.substr(label[0] == '-' ? 1 : 0, label.size() - (label[0] == '-' ? 2 : 1)), v)) return false;
        out = label[0] == '-' ? s * (100 - v) / 100 : s * v / 100;
        return true;
    }
    if (label[0] == '+') return Number(label.substr(1), v) && (out = s + v, true);
    if (label[0] == '-') return Number(label.substr(1), v) && (out = s - v, true);
    return false;
}

// Labels that can't be read are remembered as well, so they are not parsed again. On failure out
// keeps the caller's value.
bool RunnerBot::PredictKept(const std::string& label, int score, bool rival, double& out) {
    // The same row is read frame after frame with the same score: the last answers are kept.
    for (const Guess& g : guesses_)
        if (g.score == score && g.rival == rival && g.label == label) return g.ok && (out = g.out, true);
    Guess g{label, score, rival, false, 0};
    g.ok = Predict(label, score, rival, g.out);
    if (g.ok) out = g.out;
    // Holds eight answers at most; the oldest makes room.
    if (guesses_.size() >= 8) guesses_.erase(guesses_.begin());
    guesses_.push_back(std::move(g));
    return guesses_.back().ok;
}

// Returns whether a tap was sent. A refused tap sets no cooldown, so the caller can try again on
// the next Step.
bool RunnerBot::Tap(const engine::Button* button) {
    if (!button || !button->IsInteractable() || !button->gameObject()->activeInHierarchy()) return false;
    auto* g = button->GetComponent<engine::Graphic>();
    if (!g) return false;
    if (fingerDown_) {
        touch_->Up(finger_);
        fingerDown_ = false;
    }
    touch_->Tap(g->worldRect().center());
    cooldown_ = 20;
    return true;
}

void RunnerBot::Report(int multiple) {
    // Step clears this flag at the next start tap, so a level is counted and reported once.
    if (reported_) return;
    reported_ = true;
    current_.multiple = multiple;
    ++won_;
    if (onLevelWon) onLevelWon(current_);
}

float RunnerBot::CharacterX() const {
    auto& p = PlayerSystem::Instance();
    return p.charRoot ? p.charRoot->transform()->position().x : 0;
}

// Drags relative to where the finger is: the farther the character is from the target, the longer
// the move. At 3.9 units away the finger moves 31.2 this call; from 7.5 units on it is capped at
// 60. The first call just puts the finger down.
void RunnerBot::SteerToward(float target) {
    if (!fingerDown_) {
        finger_ = {540, 600};
        touch_->Down(finger_);
        fingerDown_ = true;
        return;
    }
    const float dx = std::clamp((target - CharacterX()) * 8.0f, -60.0f, 60.0f);
    finger_.x = std::clamp(finger_.x + dx, 1.0f, 1079.0f);
    if (finger_.x <= 1.0f || finger_.x >= 1079.0f) { // out of room: lift and put the finger down again
        touch_->Up(finger_);
        fingerDown_ = false;
        return;
    }
    touch_->Move(finger_);
}

// Predicts the x a gate will have when the character reaches it, taking the distance in z over the
// plates' speed as the time left. With the plates nearly still, that time is 0 and the present x
// results.
float RunnerBot::ArrivalX(const Door& d, float characterZ) {
    const glm::vec3 p = d.transform()->position();
    if (d.type != Door::Type::MOVE) return p.x;
    const float speed = PlateSystem::Instance().speed;
    const float t = speed > 0.01f ? std::max(0.0f, p.z - characterZ) / speed : 0;
    // It slides between -2.5 and 2.5 of its own x and turns at the ends.
    const float local = d.transform()->localPosition().x;
    float x = local + d.moveDir.x * d.speed * t;
    const float span = 2.5f;
    // The slide is unfolded into a loop of 10 units, there and back. From local 1 moving right at
    // 2 for 2 seconds: 1 + 4 = 5, shifted to 7.5, past the half loop, so 7.5 - 7.5 = 0, which is
    // 1.5 to the right end and 2.5 back.
    x = std::fmod(x + span, 4 * span);
    // fmod keeps the sign of its first argument, so a gate moving left can give a negative
    // remainder.
    if (x < 0) x += 4 * span;
    x = x <= 2 * span ? x - span : 3 * span - x;
    return p.x - local + x;
}

void RunnerBot::PlayRun() {
    auto& player = PlayerSystem::Instance();
    if (!player.charRoot) return;
    const glm::vec3 c = player.charRoot->transform()->position();
    engine::Camera* cam = engine::Camera::main();
    const int score = ScoreSystem::Instance().curScore();
    // Gates on screen ahead in the nearest row (by whole units of z), in the order visited.
    std::vector<std::pair<const Door*, const std::string*>>& gates = nearestRow_;
    gates.clear();
    int z = 0;
    bool hazard = false;
    const void* hazardObject = nullptr;
    // Gates and hazards from the runtime's lists of enabled components, visited in the order of
    // the object store as a scan of every object would (ties between gates go to the first).
    const glm::mat4 view = cam ? cam->viewMatrix() : glm::mat4(1);
    for (engine::GameObject* go : candidates_->Get()) {
        if (!go->IsAlive() || !go->activeInHierarchy() || go->destroyQueued()) continue;
        const glm::vec3 p = go->transform()->position();
        if (p.z < c.z - 0.5f || p.z > c.z + 40) continue;
        // View space looks down negative z, hence the sign.
        if (cam && -(view * glm::vec4(p, 1)).z <= 0) continue; // behind the camera
        if (auto* d = go->GetComponent<Door>()) {
            const int row = static_cast<int>(std::floor(p.z));
            if (!gates.empty() && row > z) continue; // a farther row
            const std::string& label = LabelOf(*d);
            if (label.empty()) continue;
            // A nearer row throws out the gates gathered so far. Gates without a label were
            // skipped above, so they can't make a row the nearest.
            if (gates.empty() || row < z) gates.clear(), z = row;
            gates.emplace_back(d, &label);
            continue;
        }
        if (go->GetComponent<HurtObstacle>() || go->GetComponent<Cliff>()) {
            auto* box = go->GetComponent<engine::BoxCollider>();
            if (!box || !box->enabled()) continue;
            const glm::vec3 s = box->GetSize() * go->transform()->lossyScale();
            // Measured to the box's near face: centre at z 10, depth 2 and character at 7 give 2,
            // inside the jump window of 1 to 2.5.
            const float ahead = p.z - s.z / 2 - c.z;
            if (ahead > 1.0f && ahead < 2.5f && std::fabs(p.x - c.x) < s.x / 2 + 0.5f) hazard = true, hazardObject = go;
        }
    }
    if (!gates.empty()) {
        if (static_cast<float>(z) != lastRowZ_ && gates.size() > 1) {
            // A row is reported once, when it first becomes the nearest; the policy decides it then.
            if (std::fabs(static_cast<float>(z) - lastRowZ_) > 1.5f) {
                // Both lists grow together, so their last entries describe the same row. The slip
                // is drawn here once, which keeps the choice from flickering between frames.
                current_.gatePairs.emplace_back();
                current_.gatesTaken.emplace_back();
                wrongRow_ = Slip(policy_.wrongGateShare);
            }
            lastRowZ_ = static_cast<float>(z);
        }
        double best = -1e18, worst = 1e18;
        // What the row shows is noted once, when the row is new to the report.
        const bool noteRow = !current_.gatePairs.empty() && gates.size() > 1 && current_.gatePairs.back().empty();
        static const std::string kNone;
        std::string seen;
        const std::string *bestLabel = &kNone, *worstLabel = &kNone;
        // Starting from the current aim means a row with no readable label leaves the steering as
        // it was.
        float bestX = aimX_, worstX = aimX_;
        for (auto& [d, label] : gates) {
            double out = 0;
            if (!PredictKept(*label, score, d->countType == Door::CountType::ACTOR, out)) continue;
            if (noteRow) seen += (seen.empty() ? "" : " | ") + *label;
            if (out > best) best = out, bestX = d->transform()->position().x, bestLabel = label;
            if (out < worst) worst = out, worstX = d->transform()->position().x, worstLabel = label;
        }
        // The gate left of a row just passed is not one on its own.
        if (gates.size() == 1 && std::fabs(static_cast<float>(z) - lastRowZ_) > 1.5f) {
            // A gate on its own (a rival sliding across the lane) is taken only when it pays; otherwise
            // it is a hazard: keep to the side it will not be on when it arrives.
            const Door* lone = gates.front().first;
            // One draw for a newly met lone gate, not one per frame; otherwise even a small share
            // would soon come up during the approach.
            if (lone != lastLone_) {
                lastLone_ = lone;
                missLone_ = Slip(policy_.missShare);
            }
            // If the label could not be read, best is still the huge negative start value, so the
            // gate is dodged like one that doesn't pay.
            if (best > score) aimX_ = bestX;
            else if (!missLone_) aimX_ = ArrivalX(*lone, c.z) > 0 ? -kDodgeX : kDodgeX;
        } else {
            aimX_ = wrongRow_ ? worstX : bestX;
        }
        if (!current_.gatePairs.empty() && gates.size() > 1) {
            if (noteRow) current_.gatePairs.back() = seen;
            const std::string& taken = wrongRow_ ? *worstLabel : *bestLabel;
            // Rewritten while the row is nearest, because the score may change on the approach and
            // with it the better gate. The entry is thus the gate last aimed at.
            if (current_.gatesTaken.back() != taken) current_.gatesTaken.back() = taken;
        }
    }
    // Again one draw when the hazard changes, not one per frame. Losing sight of it resets the
    // flag.
    if (hazardObject != lastHazard_) {
        lastHazard_ = hazardObject;
        missHazard_ = hazardObject && Slip(policy_.missShare);
    }
    if (hazard && !missHazard_ && fingerDown_) {
        touch_->Move(finger_ + glm::vec2(0, 120)); // an upward swipe jumps
        finger_ += glm::vec2(0, 120);
        // Each swipe moves the finger 120 further. Starting from 600, the ninth reaches 1680 and
        // the tenth 1800, where it is lifted; the next steering call puts it down at 600 again.
        if (finger_.y > 1700) {
            touch_->Up(finger_);
            fingerDown_ = false;
        }
        return;
    }
    SteerToward(aimX_);
}

// The order of the checks matters: cooldown and scene loading come first, and an open failed
// window is dealt with before the level state is looked at.
void RunnerBot::Step() {
    if (cooldown_ > 0) {
        --cooldown_;
        return;
    }
    SceneMgr* scenes = SceneMgr::Instance.get();
    if (!scenes || scenes->isLoading() || scenes->ishowTrans) return;
    auto& windows = UIWindowMgr::Instance();
    if (scenes->curSceneIndex() == ESCENEINDEX::HOME) {
        if (!goStraightOnFromHome) return;
        // The level must be chosen before the battle scene is asked for.
        PlayerSystem::Instance().curLevel.levelID = PlayerData::Instance().nMaxLevelID;
        scenes->LoadScene(ESCENEINDEX::BATTLE);
        cooldown_ = 30;
        return;
    }
    LevelSystem* level = LevelSystem::Instance.get();
    if (!level) return;
    if (auto* w = windows.GetWindow(EWINDOWINDEX::FAILED)) {
        if (auto* dead = w->GetComponent<DeadUI>()) {
            ++current_.deaths;
            Tap(dead->reborn.get());
        }
        return;
    }
    if (level->curState == ELS::START) {
        if (auto* w = windows.GetWindow(EWINDOWINDEX::BATTLE))
            if (auto* battle = w->GetComponent<BattleUI>(); battle && battle->transparentWall &&
                                                            battle->transparentWall->gameObject()->activeInHierarchy()) {
                current_ = LevelReport{};
                current_.levelId = PlayerSystem::Instance().curLevel.levelID;
                current_.plates = static_cast<int>(PlayerSystem::Instance().curLevel.plateIDList.size());
                // So far from a real row that the first one met counts as new.
                lastRowZ_ = 1e9f;
                decided_ = false;
                reported_ = false;
                Tap(battle->transparentWall.get());
                startTime_ = engine::Time::timeAsDouble();
                inLevel_ = true;
            }
        return;
    }
    if (level->curState == ELS::GAMING && !level->isPaused) {
        if (PlayerSystem::Instance().canControl) PlayRun();
        return;
    }
    if (level->curState == ELS::SUCCESS) {
        if (fingerDown_) {
            touch_->Up(finger_);
            fingerDown_ = false;
        }
        // Score and time are taken on the first Step that sees success, so waiting for the claim
        // does not add to the seconds.
        if (inLevel_) {
            inLevel_ = false;
            current_.finalScore = ScoreSystem::Instance().curScore();
            current_.seconds = engine::Time::timeAsDouble() - startTime_;
        }
        auto* w = windows.GetWindow(EWINDOWINDEX::SUCCESS);
        Settlement* settle = w ? w->GetComponentInChildren<Settlement>() : nullptr;
        if (!settle || settle->hasSettle) return;
        // Decided once per level; drawing again on later steps would change the bot's mind while
        // it waits.
        if (!decided_) {
            decided_ = true;
            // Half of the time is today's fair coin; other shares draw their own odds.
            claimWithMultiplier_ = policy_.multiplierShare == 0.5
                                       ? std::uniform_int_distribution<int>(0, 1)(rng_) == 1
                                       : std::bernoulli_distribution(std::clamp(policy_.multiplierShare, 0.0, 1.0))(rng_);
            settleWait_ = 0;
        }
        ++settleWait_;
        SetArrow* arrow = settle->arrow.get();
        const bool atBest = arrow && arrow->multiple >= std::max({arrow->minNum, arrow->midNum, arrow->maxNum});
        // Waits for the arrow to stand on its highest multiple, but after 600 waiting steps claims
        // whatever it shows, so a missing or unlucky arrow can't hold the bot up for good.
        if (claimWithMultiplier_ && (atBest || settleWait_ > 600)) {
            const int m = arrow ? arrow->multiple : 100;
            // Reports just when the tap went out; with the button not ready, the next Step tries
            // again.
            if (Tap(settle->watchAd.get())) Report(m);
        } else if (!claimWithMultiplier_ && settleWait_ > 45) {
            if (Tap(settle->noAd.get())) Report(100);
        }
    }
}
