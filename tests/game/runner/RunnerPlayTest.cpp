#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/runner/RunnerLevelFixture.h"
#include "game/runner/hazards/Cliff.h"
#include "game/runner/hazards/HurtObstacle.h"
#include "game/runner/teaching/OffJump.h"
#include "game/runner/teaching/TeachingTrigger.h"
#include "game/runner/track/Door.h"

using ELS = LevelSystem::ELEVELSTATE;

namespace {

// Plays through touches from what is on the track: the special gate of the next row, the teaching
// crawl, and (when asked) a jump before hazards across the character's lane.
class RunnerPlay : public RunnerLevel {
protected:
    bool jumpHazards = true;
    int deaths = 0;
    std::vector<EDEATHCAUSE> causes;
    int jumps = 0;
    bool sawCrawl = false;

    engine::Ref<Door> aimed; // the gate steered for
    bool aiming = false;
    engine::Ref<Door> dodged; // the sliding rival being passed, and on which side
    float dodgeX = 0;
    int holdFrames = 0; // after passing a gate, stay in its lane until clear of its row
    std::function<void()> eachFrame; // looks at the frame before the bot's next touch

    float TargetX() {
        const float cz = control->transform()->position().z;
        if (PlateSystem::Instance().speed == TeachingTrigger::crawlSpeed) return -3;
        if (aiming && (!aimed || aimed->gameObject()->destroyQueued())) { // passed it
            aiming = false;
            holdFrames = 15;
        }
        if (holdFrames > 0) {
            --holdFrames;
            return X();
        }
        // A heavier rival ahead that is not one of the gate pairs: pass it on the far side.
        for (const auto& plate : PlateSystem::Instance().inGamePlateModelList) {
            if (!plate.ins || !plate.ins->activeSelf()) continue;
            for (Door* d : plate.ins->GetComponentsInChildren<Door>()) {
                const glm::vec3 p = d->transform()->position();
                if (d->countType != Door::CountType::ACTOR || d->spcialDoor || d->gameObject()->destroyQueued() ||
                    p.z < cz - 1 || p.z > cz + 20 || d->doorNum <= static_cast<float>(ScoreSystem::Instance().curScore()))
                    continue;
                const bool besideAGate = std::fabs(p.x) > 2; // a rival standing in a gate row keeps its lane
                if (besideAGate && d->type != Door::Type::MOVE) continue;
                // One side, kept: crossing its path when it turns is how it catches you.
                if (dodged.get() != d) {
                    dodged = engine::Ref<Door>(d);
                    dodgeX = p.x > 0 ? -3.9f : 3.9f;
                }
                return dodgeX;
            }
        }
        for (auto& d : PlateSystem::Instance().doorList)
            if (d && !d->gameObject()->destroyQueued() && d->transform()->position().z > cz - 0.5f &&
                d->transform()->position().z < cz + 30) {
                aimed = d;
                aiming = true;
                // A rival heavier than the score (its red look) is worse than the gate beside it.
                const bool red = d->countType == Door::CountType::ACTOR &&
                                 d->doorNum > static_cast<float>(ScoreSystem::Instance().curScore());
                return red ? -d->transform()->position().x : d->transform()->position().x;
            }
        return X();
    }
    bool HazardAhead() const {
        const glm::vec3 c = control->transform()->position();
        auto check = [&](engine::GameObject* go) {
            auto* box = go->GetComponent<engine::BoxCollider>();
            if (!box || !box->enabled()) return false;
            const glm::vec3 p = go->transform()->position();
            const glm::vec3 s = box->GetSize() * go->transform()->lossyScale();
            const float ahead = p.z - s.z / 2 - c.z;
            return ahead > 1.0f && ahead < 2.5f && std::fabs(p.x - c.x) < s.x / 2 + 0.5f;
        };
        for (auto& plate : PlateSystem::Instance().inGamePlateModelList) {
            if (!plate.ins || !plate.ins->activeSelf()) continue;
            for (auto* h : plate.ins->GetComponentsInChildren<HurtObstacle>())
                if (check(h->gameObject())) return true;
            for (auto* h : plate.ins->GetComponentsInChildren<Cliff>())
                if (check(h->gameObject())) return true;
        }
        return false;
    }
    // Runs until the level is won or `seconds` of game time have passed.
    void Play(double seconds) {
        FingerDown();
        const double end = engine::Time::timeAsDouble() + seconds;
        while (level->curState != ELS::SUCCESS && engine::Time::timeAsDouble() < end) {
            if (level->isPaused) { // the failed window's continue, which also closes the window
                ++deaths;
                causes.push_back(level->deathCause);
                UIWindowMgr::Instance().CloseUI(EWINDOWINDEX::FAILED, EWINDOWCLOSEMODE::NORMAL);
                level->Continued();
                game.Frame();
                continue;
            }
            if (eachFrame) eachFrame();
            const bool crawl = PlateSystem::Instance().speed == TeachingTrigger::crawlSpeed;
            sawCrawl |= crawl;
            if (control->state == Control::STATE::MOVE && ((crawl && X() < -2.5f) || (jumpHazards && HazardAhead()))) {
                SwipeUp();
                ++jumps;
            }
            else
                SteerToward(TargetX());
        }
        FingerUp();
    }
};

TEST_F(RunnerPlay, LevelOneIsWonThroughTouchesAndStopsAtTheFinish) {
    ASSERT_NO_FATAL_FAILURE(Boot(1));
    StartRun();
    EXPECT_TRUE(PlayerSystem::Instance().canControl);
    EXPECT_TRUE(Model()->ScoreLabelShown());
    Play(90);
    ASSERT_EQ(level->curState, ELS::SUCCESS);
    EXPECT_EQ(deaths, 0);
    EXPECT_GT(ScoreSystem::Instance().curScore(), ScoreSystem::Instance().defaultScore);
    EXPECT_EQ(PlayerData::Instance().nMaxLevelID, 2);
    EXPECT_EQ(PlateSystem::Instance().speed, 0);
    EXPECT_EQ(Parkour().back().rfind("ud_parkour_action|pk_action,30;pk_level_number,1;pk_reward_popcorn,", 0), 0u);
    for (const auto& line : game.log().Lines()) {
        if (line.level != engine::LogLevel::Info) {
            EXPECT_EQ(line.text.rfind("no json file in:", 0), 0u) << line.text;
        }
    }
}

TEST_F(RunnerPlay, LevelTwoTeachesTheJumpAndIsWon) {
    ASSERT_NO_FATAL_FAILURE(Boot(2));
    StartRun();
    Play(90);
    EXPECT_EQ(level->curState, ELS::SUCCESS);
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(sawCrawl);
    EXPECT_GE(jumps, 1);
}

// Where the character and its weight counter are on the screen, in canvas pixels.
engine::Rect CharacterOnScreen(const CharacterModel& model) {
    const engine::Camera* cam = engine::Camera::main();
    glm::vec2 lo(1e9f), hi(-1e9f);
    auto add = [&](const glm::vec3& centre, const glm::vec3& half) {
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner = centre + half * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
            const glm::vec3 p = cam->WorldToScreenPoint(corner);
            lo = glm::min(lo, glm::vec2(p));
            hi = glm::max(hi, glm::vec2(p));
        }
    };
    auto* root = PlayerSystem::Instance().charRoot.get();
    // Unit primitives; a capsule is two units tall, so its half height is its scale.
    for (auto* r : root->GetComponentsInChildren<engine::MeshRenderer>())
        add(r->transform()->position(), r->transform()->lossyScale());
    if (model.textBG) {
        const engine::Transform* t = model.textBG->transform();
        add(t->position(), glm::vec3(model.textBG->size, 0) * t->lossyScale() / 2.0f);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The teaching hints are screen overlays: on from the crawl's start until just after it ends, and
// never over the character or its counter.
class TeachingHints : public RunnerPlay {
protected:
    int crawlFrames = 0, shownInCrawl = 0, shownLate = 0, hintOnlyFrames = 0;

    void PlayAndWatch(int levelId) {
        ASSERT_NO_FATAL_FAILURE(Boot(levelId));
        StartRun();
        int framesSinceCrawl = 1000;
        eachFrame = [&] {
            std::vector<engine::Canvas*> hints;
            int waiting = 0, hintOnly = 0; // hints of volumes the track waits in, and of hint-only ones
            for (const auto& plate : PlateSystem::Instance().inGamePlateModelList)
                if (plate.ins)
                    for (auto* t : plate.ins->GetComponentsInChildren<TeachingTrigger>(true))
                        if (auto* cube = t->TeachingCube.get())
                            for (auto* c : cube->GetComponentsInChildren<engine::Canvas>()) {
                                hints.push_back(c);
                                ++(dynamic_cast<OffJump*>(t) ? hintOnly : waiting);
                            }
            const bool crawl = PlateSystem::Instance().speed == TeachingTrigger::crawlSpeed;
            framesSinceCrawl = crawl ? 0 : framesSinceCrawl + 1;
            crawlFrames += crawl;
            shownInCrawl += crawl && waiting;
            shownLate += framesSinceCrawl > 30 && waiting; // the exit clip takes 0.3 s
            hintOnlyFrames += hintOnly > 0;
            const CharacterModel* model = Model();
            if (!model || !engine::Camera::main()) return;
            const engine::Rect character = CharacterOnScreen(*model);
            for (auto* c : hints)
                for (auto* g : c->gameObject()->GetComponentsInChildren<engine::Graphic>())
                    EXPECT_FALSE(Overlap(g->worldRect(), character)) << g->gameObject()->name();
        };
        Play(90);
        eachFrame = nullptr;
        EXPECT_EQ(level->curState, ELS::SUCCESS);
    }
    void ExpectShownWhileTheTrackWaits() const {
        EXPECT_GT(crawlFrames, 10);
        EXPECT_GE(shownInCrawl, crawlFrames - 1); // from the frame after the character arrives
        EXPECT_EQ(shownLate, 0);
    }
};

TEST_F(TeachingHints, SteeringHintOnLevelOne) {
    PlayAndWatch(1);
    ExpectShownWhileTheTrackWaits();
}
TEST_F(TeachingHints, JumpHintOnLevelTwo) {
    PlayAndWatch(2);
    ExpectShownWhileTheTrackWaits();
}
TEST_F(TeachingHints, RivalHintOnLevelThreeShowsForTwoSeconds) {
    PlayAndWatch(3);
    EXPECT_EQ(crawlFrames, 0);
    EXPECT_GE(hintOnlyFrames, 110);
    EXPECT_LE(hintOnlyFrames, 121);
}

TEST_F(RunnerPlay, ACliffKillsAndTheContinueCarriesTheRunPastIt) {
    ASSERT_NO_FATAL_FAILURE(Boot(5)); // its track has a cliff plate
    jumpHazards = false;
    StartRun();
    Play(120);
    EXPECT_GE(deaths, 1);
    EXPECT_EQ(causes.front(), EDEATHCAUSE::CLIFF);
    EXPECT_EQ(level->curState, ELS::SUCCESS);
    bool died = false;
    for (auto& a : Parkour()) died |= a.rfind("ud_parkour_action|pk_action,31;pk_level_number,5;", 0) == 0;
    EXPECT_TRUE(died);
}

TEST_F(RunnerPlay, ANegativeScoreKillsAndARestartRunsTheSamePlatesAgain) {
    ASSERT_NO_FATAL_FAILURE(Boot(3));
    StartRun();
    game.Seconds(1);
    ScoreSystem::Instance().DoSubstract(ScoreSystem::Instance().curScore() + 40);
    game.Frame();
    EXPECT_EQ(ScoreSystem::Instance().curScore(), 0);
    EXPECT_TRUE(level->isPaused);
    EXPECT_TRUE(Opened(EWINDOWINDEX::FAILED));
    EXPECT_FALSE(PlayerSystem::Instance().canControl);
    // Restart, as the failed window does it.
    level->ResetLevel();
    level->isPaused = false;
    level->InGaming();
    StartRun();
    EXPECT_EQ(ScoreSystem::Instance().curScore(), ScoreSystem::Instance().defaultScore);
    Play(90);
    EXPECT_EQ(level->curState, ELS::SUCCESS);
}

TEST_F(RunnerPlay, AContinueAfterANegativeScoreResumesTheRunFromZero) {
    ASSERT_NO_FATAL_FAILURE(Boot(3));
    StartRun();
    game.Seconds(1);
    ScoreSystem::Instance().DoSubstract(ScoreSystem::Instance().curScore() + 40);
    game.Frame();
    ASSERT_TRUE(level->isPaused);
    UIWindowMgr::Instance().CloseUI(EWINDOWINDEX::FAILED, EWINDOWCLOSEMODE::NORMAL);
    level->Continued();
    game.Frame();
    EXPECT_EQ(ScoreSystem::Instance().curScore(), 0);
    EXPECT_FALSE(level->isPaused);
    EXPECT_EQ(level->curState, ELS::GAMING);
    EXPECT_TRUE(PlayerSystem::Instance().canControl);
}

TEST_F(RunnerPlay, ALevelPastTheTablePlaysADrawnLoopLevelToTheEnd) {
    ASSERT_NO_FATAL_FAILURE(Boot(20));
    EXPECT_EQ(PlayerSystem::Instance().curLevel.plateIDList.size(), 7u);
    StartRun();
    Play(150);
    EXPECT_EQ(level->curState, ELS::SUCCESS);
    EXPECT_EQ(PlayerData::Instance().nMaxLevelID, 21);
}

} // namespace

namespace {

class EveryLevel : public RunnerPlay, public ::testing::WithParamInterface<int> {};

// Every table level can be played to its finish, and a careful player never dies on it.
TEST_P(EveryLevel, IsWonWithoutADeath) {
    ASSERT_NO_FATAL_FAILURE(Boot(GetParam()));
    StartRun();
    Play(150);
    EXPECT_EQ(level->curState, ELS::SUCCESS);
    EXPECT_EQ(deaths, 0);
    EXPECT_GT(ScoreSystem::Instance().curScore(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, EveryLevel, ::testing::Range(1, 13));

} // namespace
