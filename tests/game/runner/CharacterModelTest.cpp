#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "game/home/SkinSystem.h"
#include "game/player/MainCharacterModel.h"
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
