/*
 * Checks the things a character runs into on the track: obstacles, popcorn, spikes and their
 * sequencer, teaching triggers and gates that sink once passed. The simple hazards stand alone at
 * the origin, where a tagged kinematic body overlaps them, and a few frames let physics report the
 * contact. Results are read from the shared score and from the tips and effects collected by the
 * anchor, so SetScore must come before the contact. Teaching and sinking depend on the running
 * character, so those tests boot a level and then clear its plates.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/runner/RunnerFixtures.h"
#include "game/runner/RunnerLevelFixture.h"
#include "game/runner/hazards/Cliff.h"
#include "game/runner/hazards/HurtObstacle.h"
#include "game/runner/hazards/Pulsation.h"
#include "game/runner/hazards/Spikes.h"
#include "game/runner/teaching/ActorTeaching.h"
#include "game/runner/teaching/JumpTeaching.h"
#include "game/runner/track/SinkWhenPassed.h"
#include "game/runner/track/SmallPopcorn.h"

namespace {

// Builds an object with a trigger box and the component under test. The box is added first so that
// it is already there when T arrives. The caller gets the component and reaches the object through
// gameObject().
template <class T>
T* Trigger(const char* name = "Hazard") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<engine::BoxCollider>()->isTrigger = true;
    return go->AddComponent<T>();
}

// Hazards on their own, with a bare character anchor for their effects.
class HazardTest : public ::testing::Test {
protected:
    poptown::test::GameHarness game;
    EffectAnchor anchor;

    // Moves the score by the difference, which may be negative: from 7 to 3 it adds -4. The anchor
    // is cleared afterwards so that anything this change left there is not mistaken for the
    // hazard's own tips and effects.
    void SetScore(int v) {
        ScoreSystem& s = ScoreSystem::Instance();
        s.DoPlus(v - s.curScore());
        anchor.Clear();
    }
    // A "Player" body touching a trigger at the origin from the next physics step.
    engine::GameObject* Player(const glm::vec3& at = {0, 0, 0}) {
        engine::GameObject* p = engine::GameObject::Create("Player");
        p->SetTag("Player");
        p->transform()->SetPosition(at);
        // A kinematic body is not moved by gravity or contacts, so it stays overlapped with the
        // trigger for as long as the test runs.
        p->AddComponent<engine::Rigidbody>()->isKinematic = true;
        p->AddComponent<engine::SphereCollider>();
        return p;
    }
};

// Thirty percent of 10 is 3, leaving 7. Thirty percent of 3 is 0.9, which comes to no whole gram,
// so the score and the tips stay as they were while the effect still plays. The body remains in
// contact over all three frames, so a result of 7 also shows that one contact is charged once.
TEST_F(HazardTest, AnObstacleTakesThirtyPercentAndStays) {
    for (auto [start, expected, tip] : {std::tuple{10, 7, true}, std::tuple{3, 3, false}}) {
        SCOPED_TRACE(start);
        SetScore(start);
        auto* h = Trigger<HurtObstacle>();
        engine::GameObject* p = Player();
        game.Frame(3);
        EXPECT_EQ(ScoreSystem::Instance().curScore(), expected);
        EXPECT_EQ(anchor.Tips().size(), tip ? 1u : 0u);
        EXPECT_EQ(anchor.Effects(), std::vector<std::string>{"ScoreDownEffect.prefab"});
        EXPECT_TRUE(h->gameObject()->activeSelf());
        // Both objects have to be gone before the next case, or the old obstacle would touch the
        // new body. The frame that follows lets the destruction take place.
        engine::Object::Destroy(p);
        engine::Object::Destroy(h->gameObject());
        game.Frame();
    }
}

// One percent is cut to whole grams: 101 gains 1 and 250 gains 2, not 2.5.
TEST_F(HazardTest, PopcornAddsOneOrOnePercentAndGoes) {
    for (auto [start, expected] : {std::pair{100, 101}, std::pair{101, 102}, std::pair{250, 252}}) {
        SCOPED_TRACE(start);
        SetScore(start);
        // A Ref turns false when its object is destroyed, which is how the test sees that the
        // popcorn is gone; a raw pointer would dangle.
        engine::Ref<SmallPopcorn> pop = Trigger<SmallPopcorn>("Pop");
        engine::GameObject* p = Player();
        game.Frame(3);
        EXPECT_EQ(ScoreSystem::Instance().curScore(), expected);
        EXPECT_FALSE(pop);
        EXPECT_EQ(anchor.Effects(), std::vector<std::string>{"GetPopcornEffect.prefab"});
        engine::Object::Destroy(p);
        game.Frame();
    }
}

TEST_F(HazardTest, OnlyThePlayerSetsThemOff) {
    SetScore(100);
    Trigger<HurtObstacle>();
    engine::GameObject* other = Player();
    // The tag is changed before the first frame, so physics never meets this body as the player.
    other->SetTag("Untagged");
    game.Frame(3);
    EXPECT_EQ(ScoreSystem::Instance().curScore(), 100);
}

TEST_F(HazardTest, ASequencerStartsAllButItsLastChildInTurn) {
    engine::GameObject* root = engine::GameObject::Create("Row");
    engine::GameObject* up = engine::GameObject::Create("Up", root->transform());
    up->transform()->SetLocalPosition({0, 5, 0});
    engine::GameObject* down = engine::GameObject::Create("Down", root->transform());
    down->transform()->SetLocalPosition({0, -5, 0});
    engine::GameObject* seq = engine::GameObject::Create("Seq", root->transform());
    std::vector<Spikes*> spikes;
    for (int i = 0; i < 4; ++i) {
        auto* s = engine::GameObject::Create("S", seq->transform())->AddComponent<Spikes>();
        s->uppoint = up;
        s->downpoint = down;
        s->speed = 0.1f;
        // The spikes are switched off before any frame runs, so whichever is on later was started
        // by the sequencer.
        s->SetEnabled(false);
        spikes.push_back(s);
    }
    auto* p = seq->AddComponent<Pulsation>();
    // One child starts at once and another after each 0.5 seconds. The waits of 0.55 land just
    // past each start, so the counts are one, two and three. The final two seconds cover several
    // more intervals and the last child must still be off.
    p->time = 0.5f;
    auto enabled = [&] {
        std::vector<bool> e;
        for (auto* s : spikes) e.push_back(s->enabled());
        return e;
    };
    game.Frame();
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false, false}));
    game.Seconds(0.55);
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false, false}));
    game.Seconds(0.55);
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, false}));
    EXPECT_FALSE(p->stop);
    game.Seconds(2);
    EXPECT_FALSE(spikes[3]->enabled());
}

// The fourth step lands on 1 exactly, which is not yet above the end point, so the spike takes a
// fifth and rests at 1.25. The test therefore compares with the height it read, not with 1. The
// rest lasts one second: 0.9 seconds later the spike has not moved, and after another 0.3 it is on
// its way down.
TEST_F(HazardTest, SpikesRestAtEachEndForTheirTime) {
    engine::GameObject* root = engine::GameObject::Create("Trap");
    engine::GameObject* up = engine::GameObject::Create("Up", root->transform());
    up->transform()->SetLocalPosition({0, 1, 0});
    engine::GameObject* down = engine::GameObject::Create("Down", root->transform());
    auto* s = engine::GameObject::Create("Spike", root->transform())->AddComponent<Spikes>();
    s->uppoint = up;
    s->downpoint = down;
    s->speed = 0.25f;
    s->time = 1;
    auto y = [&] { return s->transform()->localPosition().y; };
    // Steps of 0.25 from 0: above 1 after the fifth step, then resting.
    game.Seconds(0.2);
    const float top = y();
    EXPECT_GT(top, 1);
    EXPECT_TRUE(s->stop);
    game.Seconds(0.9);
    EXPECT_EQ(y(), top);
    game.Seconds(0.3);
    EXPECT_LT(y(), top);
    EXPECT_FALSE(s->up);
}

// Teaching triggers on the real controller.
class TeachingTest : public RunnerLevel {};

TEST_F(TeachingTest, TheTrackCrawlsUntilTheTaughtMoveOrTheCharacterLeaves) {
    // An ASSERT inside Boot only leaves Boot, so this wrapper is what stops the test when the
    // level fails to load.
    ASSERT_NO_FATAL_FAILURE(Boot(1));
    StartRun();
    PlateSystem::Instance().ClearData(); // an empty world around the character
    // With the plates cleared there may be no road under the character, so the body is made
    // kinematic and stays where it is put.
    control->rig->isKinematic = true;
    auto place = [&](auto* t) {
        t->transform()->SetPosition(control->transform()->position());
        // The word template is required here: t has a deduced type, and without it the compiler
        // would read the angle bracket as a comparison.
        auto* box = t->gameObject()->template GetComponent<engine::BoxCollider>();
        box->SetSize({10, 3, 4});
    };
    auto* jump = Trigger<JumpTeaching>();
    place(jump);
    game.Frame(3);
    EXPECT_EQ(PlateSystem::Instance().speed, 1);
    game.Seconds(0.5);
    EXPECT_EQ(PlateSystem::Instance().speed, 1); // staying without jumping
    // The state is set by hand in place of a real jump, since the state is what has to bring the
    // speed back from 1 to 10.
    control->state = Control::STATE::JUMP;
    game.Frame(3);
    EXPECT_EQ(PlateSystem::Instance().speed, 10);
    // The first trigger is removed and the character put back to MOVE before the second lesson, so
    // that only the new trigger can slow the track.
    engine::Object::Destroy(jump->gameObject());
    control->state = Control::STATE::MOVE;
    game.Frame(2);

    auto* steer = Trigger<ActorTeaching>();
    place(steer);
    game.Frame(3);
    EXPECT_EQ(PlateSystem::Instance().speed, 1);
    control->transform()->SetPosition({-2.5f, 0, 0});
    game.Frame(3);
    EXPECT_EQ(PlateSystem::Instance().speed, 10);
}

// A gate left standing beside the character goes under the road once passed; its trigger stays put.
class PassedPieceTest : public RunnerLevel {};

TEST_F(PassedPieceTest, APassedGateSinksItsPartsButNotItsTrigger) {
    ASSERT_NO_FATAL_FAILURE(Boot(1));
    StartRun();
    PlateSystem::Instance().ClearData();
    control->rig->isKinematic = true;
    // The gate starts 2.5 to the side and 3 ahead, which is not yet passed, so half a second must
    // leave it standing.
    const glm::vec3 at = control->transform()->position() + glm::vec3(2.5f, 0, 3);
    auto* gate = Trigger<SinkWhenPassed>("Gate");
    gate->transform()->SetPosition(at);
    engine::GameObject* post = engine::GameObject::Create("Post", gate->transform());
    post->transform()->SetLocalPosition({0, 1.4f, 0});
    game.Seconds(0.5);
    EXPECT_FALSE(gate->sinking()); // ahead of the character
    EXPECT_FLOAT_EQ(post->transform()->localPosition().y, 1.4f);

    // Taking off the 3 ahead, then behind, then 0.1 more puts the gate just beyond the distance at
    // which it counts as passed. Waiting duration plus 0.1 lets the whole sink finish, so the post
    // must be lower by the full depth.
    gate->transform()->SetPosition(at - glm::vec3(0, 0, 3 + gate->behind + 0.1f));
    game.Seconds(gate->duration + 0.1);
    EXPECT_TRUE(gate->sinking());
    EXPECT_FLOAT_EQ(post->transform()->localPosition().y, 1.4f - gate->depth);
    EXPECT_LT(post->transform()->position().y + 1.4f, 0.0f); // its top is under the road
    // The root, which carries the trigger box, must be exactly where it was placed; only the child
    // has gone down.
    EXPECT_EQ(gate->transform()->position(), at - glm::vec3(0, 0, 3 + gate->behind + 0.1f));
}

} // namespace
