#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "game/home/SkinSystem.h"
#include "game/player/MainCharacterModel.h"
#include "game/player/SocreTipsFX.h"
#include "game/runner/RunnerLevelFixture.h"
#include "game/ui/SceneMgr.h"

namespace {

class CharacterModelTest : public RunnerLevel {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Boot(1)); }
};

TEST_F(CharacterModelTest, ANegativeScoreIsClearedAndKillsInTheRunner) {
    StartRun();
    game.Frame();
    game.host().vibrations.clear();
    ScoreSystem::Instance().DoSubstract(ScoreSystem::Instance().curScore() + 40);
    ASSERT_EQ(ScoreSystem::Instance().curScore(), -40);
    game.Seconds(0.1); // the cool-down of the drop's vibration
    game.Frame();
    EXPECT_EQ(ScoreSystem::Instance().curScore(), 0);
    EXPECT_TRUE(level->isPaused);
    EXPECT_TRUE(Opened(EWINDOWINDEX::FAILED));
}

TEST_F(CharacterModelTest, TheLabelCountsTowardTheScoreInTheScoresUnit) {
    StartRun();
    CharacterModel* m = Model();
    ASSERT_TRUE(m->ScoreLabelShown());
    game.Frame();
    EXPECT_EQ(m->LabelText(), "100g"); // the default at once
    ScoreSystem::Instance().DoPlus(4900);
    game.Frame();
    EXPECT_EQ(m->LabelText().substr(m->LabelText().size() - 2), "kg"); // the unit follows the score
    EXPECT_LT(m->textNum, 5000);
    game.Seconds(3);
    EXPECT_EQ(m->LabelText(), "5kg");
    ScoreSystem::Instance().DoSubstract(4000); // 1000: grams again, counting down
    game.Seconds(3);
    EXPECT_EQ(m->LabelText(), "1000g");
    EXPECT_FLOAT_EQ(m->textBG->size.x, m->textMesh->size().x + 0.7f);
    m->ShowScoreLabel(false);
    ScoreSystem::Instance().DoPlus(5);
    game.Frame();
    EXPECT_EQ(m->LabelText(), "1000g"); // a hidden label stands still
}

// The label is made again when its number, its unit or its branch (the default score) changes, and a
// text written over it from outside is put right in the next frame.
TEST_F(CharacterModelTest, TheLabelIsMadeAgainWhenWhatItShowsChanges) {
    StartRun();
    CharacterModel* m = Model();
    ScoreSystem& score = ScoreSystem::Instance();
    game.Frame();
    ASSERT_EQ(m->LabelText(), "100g");
    m->textMesh->SetText("x");
    game.Frame();
    EXPECT_EQ(m->LabelText(), "100g");
    score.DoPlus(1);
    game.Frame();
    EXPECT_EQ(m->LabelText(), "101g");
    score.DoSubstract(1); // the default again: at once
    game.Frame();
    EXPECT_EQ(m->LabelText(), "100g");
    score.DoPlus(1900);
    game.Seconds(3);
    EXPECT_EQ(m->LabelText(), "2kg");
    m->textMesh->SetText("x");
    game.Frame();
    EXPECT_EQ(m->LabelText(), "2kg");
    EXPECT_FLOAT_EQ(m->textBG->size.x, m->textMesh->size().x + 0.7f);
    score.DoSubstract(1000); // 1000 g: the same number in grams
    game.Seconds(3);
    EXPECT_EQ(m->LabelText(), "1000g");
}

// Tips rise beside the counter, gains on one side and losses on the other, stack without overlapping
// and never cover the counter, also while the counter grows.
TEST_F(CharacterModelTest, ScoreTipsRiseBesideTheCounterAndStack) {
    StartRun();
    CharacterModel* m = Model();
    game.Frame();
    ScoreSystem& score = ScoreSystem::Instance();
    score.DoPlus(40);
    game.Frame(3);
    score.DoPlus(2000);
    score.DoSubstract(30);
    game.Frame(2);
    score.DoPlus(7);
    struct Box {
        float x0, x1, y0, y1;
    };
    // Boxes in the counter's space.
    auto box = [&](engine::SpriteRenderer& r) {
        const glm::vec3 c = m->textBG->transform()->InverseTransformPoint(r.transform()->position());
        const glm::vec2 half = glm::vec2(r.size) * glm::vec2(r.transform()->lossyScale()) / 2.0f;
        return Box{c.x - half.x, c.x + half.x, c.y - half.y, c.y + half.y};
    };
    auto overlap = [](const Box& a, const Box& b) {
        return a.x0 < b.x1 - 1e-4f && b.x0 < a.x1 - 1e-4f && a.y0 < b.y1 - 1e-4f && b.y0 < a.y1 - 1e-4f;
    };
    for (int frame = 0; frame < 40; ++frame) {
        game.Frame();
        std::vector<SocreTipsFX*> tips;
        for (auto* t : PlayerSystem::Instance().effectRoot->GetComponentsInChildren<SocreTipsFX>())
            if (!t->gameObject()->destroyQueued()) tips.push_back(t);
        if (frame == 0) {
            ASSERT_EQ(tips.size(), 4u);
        }
        const Box counter = box(*m->textBG);
        for (size_t i = 0; i < tips.size(); ++i) {
            const Box a = box(*tips[i]->textBG);
            EXPECT_FALSE(overlap(a, counter)) << "tip " << tips[i]->textMesh->text << " over the counter, frame " << frame;
            const bool gain = tips[i]->textMesh->text[0] == '+';
            EXPECT_EQ(a.x0 > counter.x1, gain) << tips[i]->textMesh->text; // gains right, losses left
            for (size_t j = i + 1; j < tips.size(); ++j)
                EXPECT_FALSE(overlap(a, box(*tips[j]->textBG))) << tips[i]->textMesh->text << " / " << tips[j]->textMesh->text;
        }
    }
}

TEST_F(CharacterModelTest, ScoreChangesPickThePileAndAreFelt) {
    StartRun();
    game.Frame();
    PlayerSystem& player = PlayerSystem::Instance();
    game.host().vibrations.clear();
    ScoreSystem::Instance().DoPlus(1000); // 1100 of 2500: pile 2
    EXPECT_EQ(player.bucketId, 2);
    EXPECT_EQ(player.bucketPrefab->name(), "baomihuadui2");
    EXPECT_EQ(game.host().vibrations, std::vector<int64_t>{10});
    game.Seconds(0.1);
    ScoreSystem::Instance().DoSubstract(500);
    EXPECT_EQ(player.bucketId, 1);
    EXPECT_EQ(player.effetPathList.back(), CharacterModel::sprayEffectPath);
    EXPECT_EQ(control->animator->currentState(), "Hurt");
    level->SuccessLevel();
    ScoreSystem::Instance().DoPlus(5000);
    EXPECT_EQ(player.bucketId, 4);
    EXPECT_FALSE(player.bucketPrefab); // won: the pile is not shown again
}

TEST_F(CharacterModelTest, ASkinChangeHidesTheOldLookAndAbilityOneRechoosesTheCoinPile) {
    PlayerSystem& player = PlayerSystem::Instance();
    auto* anchors = player.charPrefab->GetComponentInChildren<MainCharacterModel>();
    SkinSystem::Instance().onSkinChange.Invoke();
    EXPECT_FALSE(anchors->skin->activeSelf());
    EXPECT_FALSE(anchors->bucketRoot->activeSelf());
    EXPECT_EQ(player.effetPathList.back(), Model()->Dust_ChangeSkin_Path);
    PlayerData::Instance().curMoney = 500;
    PlayerData::Instance().AbilityLevelChange(2);
    EXPECT_EQ(player.bucketId, 0);
    PlayerData::Instance().AbilityLevelChange(1);
    EXPECT_EQ(player.bucketId, 2); // 500 / (1000 / 3) + 1
    EXPECT_EQ(player.effetPathList.size(), 2u); // the skin dust and the level-up effect
}

// Replacing the character empties the effect cache; the next effect is built on the new one.
TEST_F(CharacterModelTest, AReplacedCharacterTakesItsEffectsAlong) {
    PlayerSystem& player = PlayerSystem::Instance();
    player.LoadEffectPrefab(CharacterModel::sprayEffectPath, true);
    engine::Ref<engine::GameObject> fx = player.effectDic[CharacterModel::sprayEffectPath];
    player.LoadPrefab("Assets/PackResources/Prefab/Player/Skin/Skin_2.prefab");
    game.Frame();
    EXPECT_FALSE(fx);
    EXPECT_TRUE(player.effetPathList.empty());
    player.LoadEffectPrefab(CharacterModel::sprayEffectPath, true);
    EXPECT_EQ(player.effectDic[CharacterModel::sprayEffectPath]->transform()->parent(), player.effectRoot->transform());
    EXPECT_EQ(player.charPrefab->name(), "Skin_2");
}

} // namespace

namespace {

// The scene going takes the controller, the character and its pile, and their templates go back.
TEST_F(CharacterModelTest, TheSceneGoingReleasesTheCharacterAndItsPile) {
    engine::Object::Destroy(level->startPoint.get());
    game.Frame(2);
    for (const std::string& held : engine::AssetDatabase::Held()) {
        EXPECT_EQ(held.find("Prefab/Player/"), std::string::npos) << held;
        EXPECT_EQ(held.find("baomihuadui"), std::string::npos) << held;
    }
    EXPECT_EQ(game.log().Count(engine::LogLevel::Warning), 0u);
}

} // namespace
