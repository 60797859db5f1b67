/*
 * Builds single gates with chosen types and numbers and checks their label, the number they keep,
 * and what passing them does to the score. The first tests call the gate directly, while those
 * about neighbours, rivals and sliding step frames, because a gate takes its number or place in
 * its update. The last fixture sends physics bodies into trigger boxes, so the whole path from
 * collision to score is covered. Score and track settings live in singletons, so a test sets the
 * values it depends on before the gate reads them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TextMesh.h"
#include "game/player/PlayerSystem.h"
#include "game/runner/track/Door.h"
#include "game/runner/track/PlateSystem.h"
#include "game/player/ScoreSystem.h"
#include "game/runner/track/Wall.h"
#include "game/runner/RunnerFixtures.h"
#include "support/GameHarness.h"

using CT = Door::CountType;

namespace {

class DoorTest : public ::testing::Test {
protected:
    poptown::test::GameHarness game;
    EffectAnchor anchor;

    std::vector<std::string> Effects() const { return anchor.Effects(); }
    void SetScore(int v) {
        ScoreSystem& s = ScoreSystem::Instance();
        // Adds the difference, which may be negative, to reach the wanted score. The effects
        // gathered so far are then dropped, so a later comparison sees only those of the gate
        // being passed.
        s.DoPlus(v - s.curScore());
        anchor.Clear();
    }
};

struct LabelCase {
    CT type;
    float value;
    bool usePercent, useKG;
    const char* label;
    float stored; // doorNum after normalising
};

TEST_F(DoorTest, LabelsAndNormalisedNumbers) {
    // Signs are dropped, since the type alone gives the prefix. A plain multiplier is made whole
    // and both multiplier and divisor are held at 1 or more, but a percentage multiplier keeps its
    // fraction. A percentage divisor shows the loss: 4 leaves a quarter, hence -75%. Grams are cut
    // for plus and subtract (999.6 reads 999) but rounded for a rival (899.5 reads 900).
    const std::vector<LabelCase> cases = {
        {CT::PLUS, 999.6f, false, false, "+999g", 999.6f},
        {CT::PLUS, 1000, false, false, "+1kg", 1000},
        {CT::PLUS, 250, false, true, "+0.25kg", 250},
        {CT::PLUS, 1234.5f, false, false, "+1.23kg", 1234.5f},
        {CT::PLUS, 1235, false, false, "+1.24kg", 1235}, // a half goes away from zero
        {CT::PLUS, -40, false, false, "+40g", 40},
        {CT::SUBSTRACT, 75.9f, false, false, "-75g", 75.9f},
        {CT::SUBSTRACT, 2500, false, false, "-2.5kg", 2500},
        {CT::MULTIPLY, 0.4f, false, false, "x1", 1},
        {CT::MULTIPLY, 2.46f, false, false, "x2", 2},
        {CT::MULTIPLY, 2.5f, false, false, "x3", 3},
        {CT::MULTIPLY, -3, false, false, "x3", 3},
        {CT::MULTIPLY, 1.5f, true, false, "150%", 1.5f},
        {CT::MULTIPLY, 0.5f, true, false, "100%", 1},
        {CT::DIVIDE, 4, true, false, "-75%", 4},
        {CT::DIVIDE, 0.5f, true, false, "-0%", 1},
        {CT::DIVIDE, 3, true, false, "-67%", 3},
        {CT::DIVIDE, 1.666f, false, false, "\xC3\xB7" "1.67", 1.666f},
        {CT::ACTOR, 1500, false, false, "1.5kg", 1500},
        {CT::ACTOR, 899.5f, false, false, "900g", 899.5f},
        {CT::ACTOR, 300, false, true, "0.3kg", 300},
    };
    // The plain divide label is written as two adjoining literals because a hex escape takes in
    // all hex digits after it and would swallow the 1 of 1.67.
    for (const LabelCase& c : cases) {
        Door* d = MakeDoor(c.type, true);
        d->usePercent = c.usePercent;
        d->useKG = c.useKG;
        // The flags have to be set first: with usePercent a 1.5 is stored as it is, without it the
        // multiplier would become a whole number.
        d->GetSpecailNum(c.value);
        EXPECT_EQ(d->label(), c.label) << c.value;
        EXPECT_FLOAT_EQ(d->doorNum, c.stored) << c.label;
    }
}

TEST_F(DoorTest, RoundTextWorksFromSevenSignificantDigits) {
    EXPECT_EQ(Door::RoundText(0.0f, 2), "0");
    EXPECT_EQ(Door::RoundText(0.125f, 2), "0.13");
    EXPECT_EQ(Door::RoundText(0.9996f, 2), "1");
    EXPECT_EQ(Door::RoundText(0.004f, 2), "0");
    // As a float 0.005 lies slightly below the half and would round down to 0. Read to seven
    // digits it is exactly 0.005 again, so it rounds up.
    EXPECT_EQ(Door::RoundText(0.005f, 2), "0.01");
    EXPECT_EQ(Door::RoundText(123456789.0f, 2), "123456800");
    EXPECT_EQ(Door::RoundText(-2.345f, 2), "-2.35");
    EXPECT_EQ(Door::RoundText(1e-9f, 0), "0");
}

struct PassCase {
    CT type;
    float value;
    bool usePercent;
    int start, expected;
    std::vector<std::string> effects;
};

TEST_F(DoorTest, PassingAppliesTheNormalisedNumberShowsEffectsAndRemovesTheGate) {
    // The fraction is cut from the gate's number, not from the result: 30.7 counts as 30, so 100
    // becomes 70, where cutting 69.3 would give 69. The order of the effects matters too, and a
    // divisor held at 1 still shows the loss effect though the score stays.
    const std::vector<PassCase> cases = {
        {CT::PLUS, 999.6f, false, 100, 1099, {"ScoreUpEffect.prefab", "HappyEmoji.prefab"}},
        {CT::PLUS, 1000, false, 100, 1100, {"ScoreUpEffect.prefab", "HappyEmoji.prefab"}},
        {CT::SUBSTRACT, -30.7f, false, 100, 70, {"ScoreDownEffect.prefab"}},
        {CT::MULTIPLY, 2.46f, false, 100, 200, {"HappyEmoji.prefab", "ScoreUpEffect.prefab"}},
        {CT::MULTIPLY, 1.5f, true, 100, 150, {"HappyEmoji.prefab", "ScoreUpEffect.prefab"}},
        {CT::DIVIDE, 4, true, 100, 25, {"ScoreDownEffect.prefab"}},
        {CT::DIVIDE, 0.5f, true, 100, 100, {"ScoreDownEffect.prefab"}},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.type) + " " + std::to_string(c.value));
        SetScore(c.start);
        Door* d = MakeDoor(c.type, true);
        d->usePercent = c.usePercent;
        d->GetSpecailNum(c.value);
        // The gate is destroyed at the end of the frame, after which the raw pointer dangles. The
        // Ref can still be asked, and turns false.
        engine::Ref<engine::GameObject> go = d->gameObject();
        d->TriggerEnter();
        d->TriggerEnter(); // the gate is still there until the frame ends, but counts once
        EXPECT_EQ(ScoreSystem::Instance().curScore(), c.expected);
        EXPECT_EQ(Effects(), c.effects);
        EXPECT_TRUE(go);
        game.Frame();
        EXPECT_FALSE(go);
    }
}

TEST_F(DoorTest, RivalLooksBlueWhenTheCharacterIsAtLeastAsHeavyAndPassingFollowsTheLook) {
    // The two scores lie on either side of the comparison: an equal weight counts as heavy enough,
    // one gram less does not.
    for (int score : {1500, 1499}) {
        SCOPED_TRACE(score);
        SetScore(score);
        Door* d = MakeDoor(CT::ACTOR, true);
        auto look = [&](const char* name) {
            engine::GameObject* go = engine::GameObject::Create(name, d->transform());
            engine::GameObject::Create("Weight", go->transform())->AddComponent<engine::TextMesh>();
            return go->AddComponent<engine::SpriteRenderer>();
        };
        engine::SpriteRenderer* blue = look("Blue");
        engine::SpriteRenderer* red = look("Red");
        d->actorBlue = blue;
        d->actorRed = red;
        d->GetSpecailNum(1500);
        // Both looks get the weight as soon as the number is set. Which of them is shown is only
        // settled by the frame that follows.
        for (auto* l : {blue, red}) EXPECT_EQ(l->GetComponentInChildren<engine::TextMesh>(true)->text, "1.5kg");
        game.Frame();
        const bool heavy = score >= 1500;
        EXPECT_EQ(blue->gameObject()->activeSelf(), heavy);
        EXPECT_EQ(red->gameObject()->activeSelf(), !heavy);
        engine::SpriteRenderer* shown = heavy ? blue : red;
        EXPECT_FLOAT_EQ(shown->size.x, shown->GetComponentInChildren<engine::TextMesh>()->size().x + 1.5f);
        // Without this a text of zero width would pass the line above, as the plate would be just
        // the 1.5 margin.
        EXPECT_GT(shown->size.x, 1.5f);
        EXPECT_EQ(shown->size.y, 1);
        d->TriggerEnter();
        // The heavier character gains the rival's weight, 1500 + 1500. The lighter one loses it,
        // 1499 - 1500 = -1, so the gate does not stop the score at zero.
        EXPECT_EQ(ScoreSystem::Instance().curScore(), heavy ? 3000 : -1);
        const std::vector<std::string> up = {"HappyEmoji.prefab", "ScoreUpEffect.prefab"}, down = {"ScoreDownEffect.prefab"};
        EXPECT_EQ(Effects(), heavy ? up : down);
        game.Frame();
    }
}

TEST_F(DoorTest, TheLabelGoesToTheGateText) {
    Door* d = MakeDoor(CT::SUBSTRACT, true);
    d->textMesh = engine::GameObject::Create("Label", d->transform())->AddComponent<engine::TextMesh>();
    d->GetSpecailNum(-120);
    EXPECT_EQ(d->textMesh->text, "-120g");
}

TEST_F(DoorTest, OrdinaryGatesTakeFourFifthsOfTheirSpecialNeighbour) {
    struct Case {
        CT self, broType;
        float m, E, expected;
    };
    // A plus gate beside a multiplier takes four fifths of what that one gains: 600 / 2 = 300
    // before it, so 300 gained and 240 here. A multiplier beside a plus gate turns the gain into a
    // factor first: 1000 / (1000 - 200) = 5, times 0.8 is 4.
    const std::vector<Case> cases = {
        {CT::PLUS, CT::PLUS, 200, 300, 160},
        {CT::PLUS, CT::MULTIPLY, 2, 600, 240},
        {CT::MULTIPLY, CT::MULTIPLY, 3, 300, 2},   // 2.4 made whole
        {CT::MULTIPLY, CT::PLUS, 100, 1100, 1},    // 1100 / 1000 * 0.8 = 0.88, held at 1
        {CT::MULTIPLY, CT::PLUS, 500, 1500, 1},    // 1.2 made whole
        {CT::MULTIPLY, CT::PLUS, 800, 1000, 4},    // 4.0
        {CT::PLUS, CT::ACTOR, 500, 1000, 77},      // the template's number stays
    };
    for (const Case& c : cases) {
        Door* bro = MakeDoor(c.broType, true);
        bro->doorNum = c.m;
        bro->doorExceptValue = c.E;
        Door* d = MakeDoor(c.self, false);
        // A number that no other row expects, so a gate that was never given a new one stands out.
        d->doorNum = 77;
        d->bro = bro;
        game.Frame(); // first update
        EXPECT_FLOAT_EQ(d->doorNum, c.expected) << engine::EnumName(c.self) << " beside " << engine::EnumName(c.broType);
    }
}

TEST_F(DoorTest, OrdinaryGateWithoutItsNeighbourKeepsItsNumberAndSaysSo) {
    Door* d = MakeDoor(CT::PLUS, false, 0, "Lonely");
    d->doorNum = 55;
    game.Frame();
    EXPECT_FLOAT_EQ(d->doorNum, 55);
    EXPECT_EQ(d->label(), "+55g");
    EXPECT_TRUE(game.log().Contains(engine::LogLevel::Error, "door without its special neighbour:Lonely"));
}

TEST_F(DoorTest, OrdinarySubtractAndDivideGatesDrawFromTheSpecialRanges) {
    PlateSystem& ps = PlateSystem::Instance();
    ps.minDoorPlusNum = 100;
    ps.maxDoorPlusNum = 300;
    ps.minDoorMulNum = 2;
    ps.maxDoorMulNum = 4;
    std::vector<Door*> sub, div;
    // The numbers are drawn at random, so many gates are checked; a single one could fall inside
    // the range by luck.
    for (int i = 0; i < 20; ++i) {
        sub.push_back(MakeDoor(CT::SUBSTRACT, false));
        div.push_back(MakeDoor(CT::DIVIDE, false));
    }
    game.Frame();
    for (int i = 0; i < 20; ++i) {
        EXPECT_GE(sub[i]->doorNum, 100);
        EXPECT_LE(sub[i]->doorNum, 300);
        EXPECT_GE(div[i]->doorNum, 2);
        EXPECT_LE(div[i]->doorNum, 4);
    }
}

TEST_F(DoorTest, RivalIsHeavierThanTheNearestSpecialGateBeforeIt) {
    PlateSystem& ps = PlateSystem::Instance();
    for (auto [z, e] : {std::pair{10.0f, 300.0f}, {20.0f, 700.0f}, {40.0f, 5000.0f}}) {
        Door* s = MakeDoor(CT::PLUS, true, z);
        s->doorExceptValue = e;
        ps.doorList.emplace_back(s);
    }
    // With no special gate before it, a rival is measured against this score, giving 60 to 95 for
    // the one at z 5.
    ScoreSystem::Instance().defaultScore = 50;
    Door* between = MakeDoor(CT::ACTOR, false, 30);
    Door* first = MakeDoor(CT::ACTOR, false, 5);
    Door* level = MakeDoor(CT::ACTOR, false, 20); // a gate at the same z is not before it
    game.Frame();
    // The gate at 20 is the nearest one before z 30, so 700 is the base and the range is 840 to
    // 1330. The 5000 at z 40 lies beyond and must not count.
    EXPECT_GE(between->doorNum, 700 * 1.2f);
    EXPECT_LE(between->doorNum, 700 * 1.9f);
    EXPECT_GE(first->doorNum, 50 * 1.2f);
    EXPECT_LE(first->doorNum, 50 * 1.9f);
    EXPECT_GE(level->doorNum, 300 * 1.2f);
    EXPECT_LE(level->doorNum, 300 * 1.9f);
}

TEST_F(DoorTest, SlidingGateTurnsAtTheEdges) {
    Door* d = MakeDoor(CT::PLUS, true);
    d->type = Door::Type::MOVE;
    d->speed = 3;
    float minX = 0, maxX = 0;
    bool turnedLeftFirst = false;
    // Six seconds at 60 frames each. Reaching the left edge and then the right one takes (2.5 + 5)
    // / 3 = 2.5 s, so both turns fall well inside.
    for (int i = 0; i < 60 * 6; ++i) {
        game.Frame();
        const float x = d->transform()->localPosition().x;
        if (x < minX && maxX == 0) turnedLeftFirst = true;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    EXPECT_TRUE(turnedLeftFirst);
    EXPECT_LE(minX, -2.5f);
    // The gate turns only once it has reached or crossed the edge, so it may overshoot by one
    // frame's step, 3 / 60 = 0.05.
    EXPECT_GT(minX, -2.5f - 3.0f / 60 - 1e-4f);
    EXPECT_GE(maxX, 2.5f);
    EXPECT_LT(maxX, 2.5f + 3.0f / 60 + 1e-4f);
}

// The character's body running into trigger volumes.
class DoorTriggerTest : public DoorTest {
protected:
    engine::GameObject* Body(const std::string& tag, float x) {
        engine::GameObject* go = engine::GameObject::Create("Body");
        go->SetTag(tag);
        // Starting 3 units before the origin at 10 units a second, the body meets a trigger there
        // after about 0.3 s, well within the second the tests wait.
        go->transform()->SetPosition({x, 0, -3});
        go->AddComponent<engine::SphereCollider>();
        go->AddComponent<engine::Rigidbody>()->velocity = {0, 0, 10};
        return go;
    }
    static void Trigger(engine::GameObject* go, glm::vec3 size) {
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->SetSize(size);
    }
};

TEST_F(DoorTriggerTest, OnlyThePlayerPassesAGate) {
    SetScore(100);
    Door* d = MakeDoor(CT::PLUS, true);
    d->GetSpecailNum(50);
    Trigger(d->gameObject(), {2, 3, 0.5f});
    // Goes first through the same gate, which must neither count nor use it up, as the player's
    // body needs it next.
    Body("Untagged", 0);
    game.Seconds(1);
    EXPECT_EQ(ScoreSystem::Instance().curScore(), 100);
    Body("Player", 0);
    game.Seconds(1);
    EXPECT_EQ(ScoreSystem::Instance().curScore(), 150);
}

TEST_F(DoorTriggerTest, WallSendsTheCharacterIntoTheGateOnItsSide) {
    for (float x : {-1.0f, 1.0f}) {
        SetScore(100);
        // Both gates stand at z 50, while the body gets only to about z 7 in its second. A changed
        // score can therefore come only through the wall.
        Door* left = MakeDoor(CT::PLUS, true, 50);
        Door* right = MakeDoor(CT::MULTIPLY, true, 50);
        left->GetSpecailNum(20);
        right->GetSpecailNum(3);
        engine::GameObject* wallGo = engine::GameObject::Create("Wall");
        Wall* wall = wallGo->AddComponent<Wall>();
        wall->obLeft = left;
        wall->obRight = right;
        Trigger(wallGo, {8, 3, 0.5f});
        engine::GameObject* body = Body("Player", x);
        game.Seconds(1);
        EXPECT_EQ(ScoreSystem::Instance().curScore(), x < 0 ? 120 : 300) << x;
        // Old wall and body have to be gone before the next round, or the new body would run into
        // the old wall's trigger as well. The frame below carries out the removal.
        engine::Object::Destroy(wallGo);
        engine::Object::Destroy(body);
        game.Frame();
    }
}

} // namespace
