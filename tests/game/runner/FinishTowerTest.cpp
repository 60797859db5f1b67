/*
 * Checks the finish column that ends a run: how a score becomes a column height and a ruler label,
 * and what the show does when a character crosses. The fixture loads the tower prefab and keeps a
 * tagged collider; Arrive adds to the shared ScoreSystem score and hands that collider straight to
 * OnTriggerEnter, so the score has to be in place before the crossing. The tests then read
 * transforms, labels and flags, either at once or after running frames. The height, label and
 * smoothing functions are static and are also tested without a scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/app/EngineRegistration.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextMesh.h"
#include "game/boot/GameBoot.h"
#include "game/runner/finish/BeattlEndPerform.h"
#include "game/runner/finish/End.h"
#include "game/runner/finish/GoUp.h"
#include "game/player/ScoreSystem.h"
#include "support/GameHarness.h"

namespace {
constexpr const char* kTower = "Assets/PackResources/Prefab/Finish/FinishTower.prefab";
constexpr const char* kPlainFinish = "Assets/PackResources/Prefab/Plate/Plate_Finish_Plain.prefab";

// The column grows one step per gram up to 10, one per ten grams up to 100, then one per hundred,
// dropping the remainder. So 50 gives 10 + (5 - 1) = 14 and 2550 gives 19 + (25 - 1) = 43. The
// label is worked out from the mark's height alone: 43 puts the mark at 2 * 43 - 1 = 85, which
// reads 2.5kg, with the last 50 g gone.
TEST(FinishRuler, ColumnScaleAndMarkLabels) {
    struct Case {
        int score, scale, mark;
        const char* label;
    } cases[] = {
        {3, 3, 5, "3g"},       {4, 4, 7, "4g"},        {7, 7, 13, "7g"},      {10, 10, 19, "10g"},
        {11, 10, 19, "10g"},   {50, 14, 27, "50g"},    {100, 19, 37, "100g"}, {101, 19, 37, "100g"},
        {300, 21, 41, "300g"}, {1000, 28, 55, "1000g"}, {1100, 29, 57, "1.1kg"}, {2550, 43, 85, "2.5kg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BeattlEndPerform::ColumnScale(c.score), c.scale) << c.score;
        EXPECT_EQ(2 * c.scale - 1, c.mark) << c.score;
        EXPECT_EQ(BeattlEndPerform::MarkText(static_cast<float>(c.mark)), c.label) << c.score;
    }
    // The ruler's steps: grams by one, by ten, then by a hundred, in the counter's units (kilograms
    // above 1000 g, as the character's counter switches).
    const std::vector<std::pair<float, std::string>> marks{{1, "1g"},     {19, "10g"},    {21, "20g"},
                                                           {37, "100g"},  {39, "200g"},   {55, "1000g"},
                                                           {57, "1.1kg"}, {75, "2kg"}};
    for (const auto& [y, text] : marks) EXPECT_EQ(BeattlEndPerform::MarkText(y), text) << y;
}

// The tower template in a fresh game, the show started by a "Player" collider with a given score.
class FinishTower : public ::testing::Test {
protected:
    poptown::test::GameHarness game;
    BeattlEndPerform* tower = nullptr;
    engine::SphereCollider* player = nullptr;

    void SetUp() override {
        engine::Application::SetContentRoots({});
        GameBoot::Register();
        engine::GameObject* go = engine::AssetDatabase::Instantiate(kTower, nullptr);
        ASSERT_TRUE(go);
        tower = go->GetComponent<BeattlEndPerform>();
        ASSERT_TRUE(tower);
        engine::GameObject* body = engine::GameObject::Create("Controller");
        body->SetTag("Player");
        // The body waits 20 units back because the tests pass its collider to OnTriggerEnter
        // themselves; no result depends on physics bringing it to the finish.
        body->transform()->SetPosition({0, 0, -20});
        player = body->AddComponent<engine::SphereCollider>();
        game.Frame();
    }
    // Adds to the current score instead of setting it, so a second call without a DoSubstract in
    // between would measure the sum of both scores.
    void Arrive(int score) {
        ScoreSystem::Instance().DoPlus(score);
        tower->OnTriggerEnter(*player);
    }
    float Y(const engine::Ref<engine::GameObject>& o) const { return o->transform()->localPosition().y; }
    std::vector<engine::TextMesh*> Marks() const { return tower->Text->GetComponentsInChildren<engine::TextMesh>(); }
    // The heights are compared exactly. That works because marks stand at whole odd numbers, which
    // a float holds without rounding. Null means no mark is at that height at the moment.
    engine::TextMesh* MarkAt(float y) const {
        for (auto* m : Marks())
            if (m->transform()->localPosition().y == y) return m;
        return nullptr;
    }
};

// The platform's target is 2h - 8, held at 0 or above: height 3 would give -2 and height 4 gives
// exactly 0, so neither scrolls. The end piece stands at 2h - 6, which is 0 and 2.
TEST_F(FinishTower, ShortColumnsKeepTheRulerStill) {
    struct Case {
        int score;
        float target, top;
    } cases[] = {{3, 0, 0}, {4, 0, 2}};
    for (const auto& c : cases) {
        // A started show does not start again, so each case needs a new tower and collider. The
        // fixture pointers move to the new pair while the earlier tower stays in the scene.
        SetUp();
        Arrive(c.score);
        EXPECT_EQ(tower->rainbow->transform()->localScale().y, static_cast<float>(c.score));
        EXPECT_EQ(tower->timeline->GetComponent<GoUp>()->targetPoint.y, c.target) << c.score;
        EXPECT_EQ(Y(tower->end), c.top) << c.score;
        EXPECT_EQ(Y(tower->grey), 2.0f * c.score + 10);
        EXPECT_FALSE(tower->goScroll);
        // Eleven marks at tower scale 1, at 1, 3, ... 21.
        for (int i = 0; i <= 10; ++i) ASSERT_TRUE(MarkAt(2.0f * i + 1)) << i;
        auto* mine = MarkAt(2.0f * c.score - 1);
        EXPECT_EQ(mine->text, std::to_string(c.score) + "g");
        EXPECT_EQ(mine->fontSize, 16);
        EXPECT_EQ(mine->color.ToHex(), "#ff0000");
        // The score outlives the tower, so it is taken back here; otherwise the second case would
        // measure 3 + 4.
        ScoreSystem::Instance().DoSubstract(c.score);
    }
}

TEST_F(FinishTower, TheShowStartsOnceAndOnlyForThePlayer) {
    engine::GameObject* other = engine::GameObject::Create("Rival");
    auto* rival = other->AddComponent<engine::SphereCollider>();
    ScoreSystem::Instance().DoPlus(50);
    // This collider's object never gets the Player tag, so the crossing must leave the tower idle
    // even though a score is waiting.
    tower->OnTriggerEnter(*rival);
    EXPECT_FALSE(tower->isEnd);
    tower->OnTriggerEnter(*player);
    EXPECT_TRUE(tower->isEnd);
    EXPECT_EQ(tower->rainbow->transform()->localScale().y, 14);
    // With 1050 the height would be 28, so a column still at 14 shows that the second crossing was
    // ignored and not merely repeated with the same result.
    ScoreSystem::Instance().DoPlus(1000);
    tower->OnTriggerEnter(*player);
    EXPECT_EQ(tower->rainbow->transform()->localScale().y, 14);
    EXPECT_TRUE(tower->goScroll);
    EXPECT_FLOAT_EQ(tower->rainbowPlane->GetComponent<engine::MeshRenderer>()->material.mainTextureScale.y, 14 * 0.125f);
}

// A tall column: the platform rises to 2h - 8 and the ruler recycles its lowest marks upward, so the
// player's own mark appears, red, at 2h - 1.
TEST_F(FinishTower, TallColumnsScrollTheRulerToThePlayersMark) {
    struct Case {
        int score;
        float mark;
        const char* label;
    } cases[] = {{300, 41, "300g"}, {2550, 85, "2.5kg"}};
    for (const auto& c : cases) {
        SetUp();
        Arrive(c.score);
        const int h = BeattlEndPerform::ColumnScale(c.score);
        EXPECT_EQ(tower->timeline->GetComponent<GoUp>()->targetPoint.y, 2.0f * h - 8);
        EXPECT_EQ(Y(tower->end), 2.0f * h - 6);
        // The rise is smoothed and closes in on its target gradually, hence the generous wait and
        // the tolerance of 0.05 on the platform's height.
        game.Seconds(6);
        EXPECT_NEAR(Y(tower->timeline), 2.0f * h - 8, 0.05f) << c.score;
        auto* mine = MarkAt(c.mark);
        ASSERT_TRUE(mine) << c.score;
        EXPECT_EQ(mine->text, c.label);
        EXPECT_EQ(mine->fontSize, 16);
        // Every mark stays labelled with its own height.
        for (auto* m : Marks()) EXPECT_EQ(m->text, BeattlEndPerform::MarkText(m->transform()->localPosition().y));
        ScoreSystem::Instance().DoSubstract(c.score);
    }
}

// Both finishes keep their confetti for the character's crossing: a plate is built well before it is reached.
TEST_F(FinishTower, TheConfettiBurstsWhenTheCharacterCrossesNotWhenThePlateWakes) {
    struct Case {
        const char* prefab;
        std::function<void(engine::GameObject&)> cross;
    } cases[] = {
        {kPlainFinish, [&](engine::GameObject& g) { g.GetComponentInChildren<End>()->OnTriggerEnter(*player); }},
        {kTower, [&](engine::GameObject& g) { g.GetComponent<BeattlEndPerform>()->OnTriggerEnter(*player); }},
    };
    for (const auto& c : cases) {
        // A separate finish is built for each case; the fixture's own tower is not crossed here
        // and its confetti is not counted.
        engine::GameObject* finish = engine::AssetDatabase::Instantiate(c.prefab, nullptr);
        ASSERT_TRUE(finish) << c.prefab;
        const auto confetti = finish->GetComponentsInChildren<engine::ParticleSystem>(true);
        ASSERT_FALSE(confetti.empty()) << c.prefab;
        auto shown = [&] {
            int n = 0;
            // Particles count only while their system is active and enabled, so a system that is
            // switched off adds nothing whatever number it reports.
            for (auto* p : confetti) n += p->isActiveAndEnabled() ? p->particleCount() : 0;
            return n;
        };
        EXPECT_EQ(shown(), 0) << c.prefab << " on waking";
        for (int i = 0; i < 60; ++i) {
            game.Frame();
            ASSERT_EQ(shown(), 0) << c.prefab << " frame " << i;
        }
        c.cross(*finish);
        EXPECT_GT(shown(), 0) << c.prefab << " at the finish";
        // Looking again after 0.6 seconds catches confetti that is cleared or switched off right
        // after the burst.
        game.Seconds(0.6);
        EXPECT_GT(shown(), 0) << c.prefab << " still flying";
        engine::Object::Destroy(finish);
        game.Frame();
    }
}

// The target of 78 is the platform height of the 2550 g column, 2 * 43 - 8. Ten seconds in 600
// steps are enough to settle within a thousandth, and the highest value is tracked on the way
// because the final one alone would hide an overshoot.
TEST(FinishRise, SmoothingArrivesWithoutOvershoot) {
    glm::vec3 v(0), p(0);
    const glm::vec3 target(0, 78, 0);
    float highest = 0;
    for (int i = 0; i < 600; ++i) {
        p = GoUp::SmoothDamp(p, target, v, 1, 1.0f / 60);
        highest = std::max(highest, p.y);
    }
    EXPECT_LE(highest, 78.0f);
    EXPECT_NEAR(p.y, 78.0f, 1e-3f);
    // No time passing moves nothing.
    EXPECT_EQ(GoUp::SmoothDamp(p, {0, 0, 0}, v, 1, 0), p);
}
} // namespace
