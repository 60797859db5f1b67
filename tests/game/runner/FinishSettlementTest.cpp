#include "tests/game/runner/RunnerLevelFixture.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudio.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMesh.h"
#include "game/runner/finish/BeattlEndPerform.h"
#include "game/runner/finish/SetArrow.h"
#include "game/runner/character/SetCamera.h"
#include "game/runner/finish/Settlement.h"
#include "game/services/GaussianBlurRenderPassFeature.h"
#include "game/services/RenderFeatureMgr.h"
#include "game/ui/SceneMgr.h"

namespace {
using ELS = LevelSystem::ELEVELSTATE;

bool BlurOn() {
    for (auto& f : engine::ForwardRendererData::Current().rendererFeatures)
        if (dynamic_cast<GaussianBlurRenderPassFeature*>(f.get())) return f->isActive();
    return false;
}

// A level run to the finish tower, whose show ends in the settlement window.
class Finish : public RunnerLevel {
protected:
    BeattlEndPerform* tower = nullptr;
    Settlement* settle = nullptr;

    void RunToSettlement(int levelId, int score) {
        ASSERT_NO_FATAL_FAILURE(Boot(levelId));
        // The window's renderer configuration, with its blur feature.
        GaussianBlurRenderPassFeature::RegisterType();
        ASSERT_TRUE(engine::ForwardRendererData::Current().Load("Assets/Settings/ForwardRenderer.json"));
        engine::GameObject::Create("Render")->AddComponent<RenderFeatureMgr>();
        StartRun();
        ScoreSystem::Instance().DoPlus(score - ScoreSystem::Instance().curScore());
        // The tower where the character stands: the next physics step enters its trigger.
        engine::GameObject* go = engine::AssetDatabase::Instantiate("Assets/PackResources/Prefab/Finish/FinishTower.prefab", nullptr);
        ASSERT_TRUE(go);
        go->transform()->SetPosition(control->transform()->position());
        tower = go->GetComponent<BeattlEndPerform>();
        game.Frame(2);
        ASSERT_TRUE(tower->isEnd);
    }
    void TearDown() override { engine::ForwardRendererData::Current().ResetForTests(); }
    void OpenSettlement() {
        game.Seconds(6);
        ASSERT_TRUE(Opened(EWINDOWINDEX::SUCCESS));
        auto* window = UIWindowMgr::Instance().GetWindow(EWINDOWINDEX::SUCCESS);
        settle = window->GetComponent<Settlement>();
        ASSERT_TRUE(settle && settle->arrow);
        game.Frame();
    }
    // The arrow held on one multiplier, whatever zone it swings over.
    void HoldArrow(int multiple) {
        SetArrow* arrow = settle->arrow.get();
        arrow->minNum = arrow->midNum = arrow->maxNum = multiple;
        game.Frame(120); // the shown score has counted up
    }
    void Tap(const engine::Ref<engine::Button>& button) {
        ASSERT_TRUE(button);
        game.touch().Tap(button->GetComponent<engine::Image>()->worldRect().center());
        game.Frame(2);
    }
};

TEST_F(Finish, TheShowSeatsTheCharacterRisesAndOpensTheSettlementOverTheBlur) {
    ASSERT_NO_FATAL_FAILURE(RunToSettlement(5, 1234));
    engine::Camera* cam = tower->cam.get();
    ASSERT_TRUE(cam);
    EXPECT_FALSE(cam->GetComponent<SetCamera>()->enabled());
    EXPECT_EQ(cam->transform()->parent(), tower->camPoint->transform());
    EXPECT_FALSE(PlayerSystem::Instance().canControl);
    EXPECT_EQ(PlateSystem::Instance().speed, 0);
    ASSERT_TRUE(tower->mainCharacter);
    EXPECT_FALSE(tower->mainCharacter->GetComponent<CharacterModel>()->ScoreLabelShown());
    EXPECT_EQ(tower->mainCharacter->transform()->parent(), tower->timeline->transform()->GetChild(0));
    EXPECT_EQ(tower->charRootAni->avatar.get(), tower->mainCharacter.get());
    EXPECT_EQ(level->curState, ELS::GAMING); // the level is won at the end of the show
    const float camRise = cam->transform()->position().y;

    ASSERT_NO_FATAL_FAILURE(OpenSettlement());
    const int h = BeattlEndPerform::ColumnScale(1234);
    EXPECT_NEAR(tower->timeline->transform()->localPosition().y, 2.0f * h - 8, 0.1f);
    EXPECT_GT(cam->transform()->position().y, camRise + 2.0f * h - 9); // the camera rode up with the platform
    EXPECT_EQ(level->curState, ELS::SUCCESS);
    EXPECT_EQ(PlayerData::Instance().nMaxLevelID, 6);
    EXPECT_TRUE(BlurOn());
    EXPECT_FALSE(settle->dongxiao_after->activeSelf());
    EXPECT_EQ(settle->before_settle_score, 1234);
    EXPECT_EQ(settle->dongxiao_before_num->text, "x1.0");
}

// The win is heard at each step: a fanfare at the line, the ratchet as the platform rises, the crowd at
// the top, and the settlement's burst of confetti and coins.
TEST_F(Finish, TheWinsSoundsPlayInTheirOrder) {
    auto* null = dynamic_cast<engine::NullAudio*>(&engine::Audio::Backend());
    ASSERT_TRUE(null);
    const size_t before = null->History().size();
    ASSERT_NO_FATAL_FAILURE(RunToSettlement(5, 1234));
    ASSERT_NO_FATAL_FAILURE(OpenSettlement());
    // The history keeps clip names (the file's stem).
    const std::vector<std::string> wanted{"sfx_victory", "sfx_wheel_spin", "sfx_cheer", "sfx_area_unlock"};
    EXPECT_NE(std::string(Settlement::celebrationSound).find(wanted.back()), std::string::npos);
    std::vector<std::string> heard;
    const auto& h = null->History();
    // A full history drops its older half: this test's sounds then start that much earlier.
    const size_t from = before <= h.size() ? before : before - engine::NullAudio::historyLimit / 2;
    for (size_t i = from; i < h.size(); ++i)
        for (const auto& w : wanted)
            if (h[i].find(w) != std::string::npos) heard.push_back(w);
    EXPECT_EQ(heard, wanted);
}

// While the camera climbs, marks reaching the top bar hide (tick too) and come back below it.
TEST_F(Finish, RulerLabelsKeepBelowTheTopBar) {
    ASSERT_NO_FATAL_FAILURE(RunToSettlement(5, 2550));
    auto* battle = UIWindowMgr::Instance().GetWindow(EWINDOWINDEX::BATTLE);
    ASSERT_TRUE(battle);
    const float barBottom = battle->transform()->Find("TopBar")->gameObject()->GetComponent<engine::RectTransform>()->GetWorldRect().y;
    ASSERT_LT(barBottom, engine::Camera::kScreenHeight);
    const engine::Camera* cam = tower->cam.get();
    double t = 0;
    for (double step : {1.0, 1.5, 1.5}) {
        game.Seconds(step);
        t += step;
        int shown = 0, hidden = 0;
        for (auto* text : tower->Text->GetComponentsInChildren<engine::TextMesh>()) {
            const bool clear = BeattlEndPerform::LabelTop(*cam, *text) <= barBottom - BeattlEndPerform::barMargin;
            EXPECT_EQ(text->enabled(), clear) << text->text << " at " << t << " s";
            EXPECT_EQ(text->GetComponentInChildren<engine::MeshRenderer>()->enabled(), clear) << text->text;
            (clear ? shown : hidden)++;
        }
        EXPECT_GT(shown, 5) << t;
        EXPECT_GT(hidden, 0) << t;
    }
}

// With the platform stopped, a label changed in any way the decision reads (shown flag, text, place)
// is decided again on the next frame.
TEST_F(Finish, StillRulerLabelsFollowEachChange) {
    ASSERT_NO_FATAL_FAILURE(RunToSettlement(5, 2550));
    game.Seconds(4.5);
    auto* battle = UIWindowMgr::Instance().GetWindow(EWINDOWINDEX::BATTLE);
    ASSERT_TRUE(battle);
    const float limit = battle->transform()->Find("TopBar")->gameObject()->GetComponent<engine::RectTransform>()->GetWorldRect().y -
                        BeattlEndPerform::barMargin;
    const engine::Camera* cam = tower->cam.get();
    const auto labels = tower->Text->GetComponentsInChildren<engine::TextMesh>(true);
    // Between frames nothing else moves: each pass below sees the camera and the ruler as the last one did.
    auto followed = [&](const char* step) {
        tower->KeepMarksOffTopBar();
        int shown = 0, hidden = 0;
        for (auto* text : labels) {
            const glm::vec3 at = cam->WorldToScreenPoint(text->transform()->position());
            const bool show = at.z <= 0 || (at.y <= limit && BeattlEndPerform::LabelTop(*cam, *text) <= limit);
            EXPECT_EQ(text->enabled(), show) << step << ": " << text->text;
            (show ? shown : hidden)++;
        }
        EXPECT_GT(shown, 0) << step;
        EXPECT_GT(hidden, 0) << step;
    };
    followed("still");
    // The highest label shown: just below the bar.
    engine::TextMesh* top = nullptr;
    for (auto* text : labels)
        if (text->enabled() && (!top || text->transform()->position().y > top->transform()->position().y)) top = text;
    ASSERT_TRUE(top);
    top->SetEnabled(false);
    followed("a shown label switched off");
    const std::string was = top->text;
    std::string tall = was;
    tall.append("\nWWWW\nWWWW");
    top->SetText(tall);
    followed("its text made taller");
    top->SetText(was);
    followed("its text back");
    const glm::vec3 p = top->transform()->localPosition();
    top->transform()->SetLocalPosition({p.x, p.y + 40, p.z});
    followed("moved up");
    top->transform()->SetLocalPosition(p);
    followed("moved back");
}

// What the home's machine makes of the carried popcorn: the bonus, then whole coins only.
TEST(SettlementCoins, CoinsEarnedAreWholeCoinsOfTheBonusedPopcorn) {
    struct Case {
        int popcorn;
        float bonus;
        int denomination, coins;
    } cases[] = {{3085, 1, 100, 3000}, {99, 1, 100, 0},     {1000, 1.15f, 100, 1100}, {0, 2, 100, 0},
                 {-50, 1, 100, 0},     {500, 1, 0, 0},      {2147483647, 2.5f, 100, 2147483600}};
    for (const auto& c : cases)
        EXPECT_EQ(Settlement::CoinsEarned(c.popcorn, c.bonus, c.denomination), c.coins) << c.popcorn << " x" << c.bonus;
}

TEST_F(Finish, ClaimingTheMultiplierMultipliesReportsAndGoesHome) {
    ASSERT_NO_FATAL_FAILURE(RunToSettlement(5, 1234));
    ASSERT_NO_FATAL_FAILURE(OpenSettlement());
    HoldArrow(250);
    EXPECT_EQ(settle->before_Num->text, "1.23KG");
    EXPECT_EQ(settle->after_Num->text, "3.08KG");
    EXPECT_EQ(settle->after_textNum, 3080);
    game.wallClock().Advance(42);
    EXPECT_FALSE(settle->summary->activeSelf());
    PlayerData::Instance().curMoney = 1250;
    ASSERT_NO_FATAL_FAILURE(Tap(settle->watchAd));
    EXPECT_EQ(ScoreSystem::Instance().curScore(), 3085);
    // The buttons' place now says what the level earns (3085 g make 30 coins of 100, counted up from 0)
    // and the balance.
    EXPECT_TRUE(settle->summary->activeSelf());
    EXPECT_NE(settle->summaryEarned->text, "+3k");
    EXPECT_EQ(settle->summaryCoins->text, "1.2k");
    EXPECT_TRUE(settle->hasSettle);
    EXPECT_TRUE(settle->dongxiao_after->activeSelf());
    EXPECT_EQ(settle->numSprite->sprite, "Assets/PackResources/Texture/2.5.png");
    EXPECT_FALSE(settle->watchAd);
    EXPECT_FALSE(settle->noAd);
    EXPECT_EQ(settle->after_Num->text, "3.08KG"); // frozen
    ASSERT_TRUE(Opened(EWINDOWINDEX::SUCCESS));   // two seconds to see it
    // The shown score counts up to the claimed one.
    float last = settle->before_textNum, biggest = 0;
    for (int i = 0; i < 60; ++i) {
        game.Frame();
        biggest = std::max(biggest, settle->before_textNum - last);
        last = settle->before_textNum;
    }
    EXPECT_EQ(settle->before_Num->text, "3.08KG");
    EXPECT_GT(biggest, 10); // it climbs quickly first
    EXPECT_EQ(settle->summaryEarned->text, "+3k");

    game.Seconds(2.1);
    const std::vector<std::string> sent = Parkour();
    const auto reward = std::find_if(sent.begin(), sent.end(), [](auto& s) { return s.find("pk_action,40;") != std::string::npos; });
    ASSERT_NE(reward, sent.end());
    EXPECT_EQ(*reward, "ud_parkour_action|pk_action,40;pk_level_number,5;pk_duration,42;pk_reward_popcorn,1234;"
                       "pk_reward_multi,2.50;pk_score,3085");
    EXPECT_EQ(sent.back().rfind("ud_tycoon_enter|", 0), 0u); // QuitLevel followed
    EXPECT_FALSE(Opened(EWINDOWINDEX::SUCCESS));
    EXPECT_EQ(SceneMgr::Instance->curSceneIndex(), ESCENEINDEX::HOME);
}

TEST_F(Finish, ClaimingWithoutTheMultiplierSendsNoRewardEvent) {
    ASSERT_NO_FATAL_FAILURE(RunToSettlement(2, 420));
    ASSERT_NO_FATAL_FAILURE(OpenSettlement());
    HoldArrow(400);
    EXPECT_EQ(settle->after_Num->text, "1.68KG");
    EXPECT_EQ(settle->before_Num->text, "420G");
    ASSERT_NO_FATAL_FAILURE(Tap(settle->noAd));
    for (const auto& s : Parkour()) EXPECT_EQ(s.find("pk_action,40;"), std::string::npos) << s;
    EXPECT_EQ(ScoreSystem::Instance().curScore(), 420); // the ability factor at level 1 is x1
    EXPECT_EQ(level->curState, ELS::NONE);
    EXPECT_EQ(SceneMgr::Instance->curSceneIndex(), ESCENEINDEX::HOME);
}

TEST(SettlementTexts, WeightsAndPictures) {
    struct W {
        float value;
        const char* text;
        float kept;
    } weights[] = {{12345.6f, "12.34KG", 12340}, {3085, "3.08KG", 3080}, {1000, "1000G", 1000},
                   {999.9f, "999G", 999.9f}, {1001, "1KG", 1000},      {0, "0G", 0}};
    for (auto w : weights) {
        float v = w.value;
        EXPECT_EQ(Settlement::WeightText(v), w.text) << w.value;
        EXPECT_FLOAT_EQ(v, w.kept) << w.value;
    }
    const std::pair<int, const char*> pictures[] = {{100, "1"}, {120, "1.2"}, {150, "1.5"}, {200, "2"},
                                                    {250, "2.5"}, {300, "3"}, {400, "4"}, {500, "5"}};
    for (auto [m, name] : pictures) {
        EXPECT_EQ(Settlement::PictureName(m), name) << m;
        EXPECT_TRUE(engine::AssetDatabase::Exists(std::string(Settlement::pictureFolder) + name + ".png")) << name;
    }
}
} // namespace

namespace {
// The plain finish wins at once; closing the battle window in the won state opens the settlement.
TEST_F(RunnerLevel, ThePlainFinishOpensTheSettlementWhenTheBattleWindowCloses) {
    ASSERT_NO_FATAL_FAILURE(Boot(3));
    StartRun();
    level->SuccessLevel();
    EXPECT_FALSE(Opened(EWINDOWINDEX::BATTLE));
    game.Frame();
    EXPECT_TRUE(Opened(EWINDOWINDEX::SUCCESS));
    game.Frame();
    EXPECT_TRUE(UIWindowMgr::Instance().GetWindow(EWINDOWINDEX::SUCCESS)->GetComponent<Settlement>());
}
} // namespace
