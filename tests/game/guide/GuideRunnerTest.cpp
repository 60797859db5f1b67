/*
 * Runs guides through PlayerSystem::OpenGuide over small tables fed by the fixture and checks what
 * the player would see. A picture step opens a tip window that taps move along; a camera step
 * raises onHomeCameraMove and holds the guide until the camera reports arrival. When a guide's
 * last step ends, its bit is set in the "guide" preference, and one final move sends the camera
 * back after the last guide in the list. Time passes only through h.Frame, h.Seconds and what Tap
 * does, so the order of those calls decides what each check can see.
 */
#include <glm/glm.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/guide/CameraMoveGuide.h"
#include "game/guide/PictureGuideModel.h"
#include "game/guide/UIGuide.h"
#include "game/guide/UIPictureTip.h"
#include "game/home/CameraFollow.h"
#include "game/player/PlayerSystem.h"
#include "game/tables/CSVGuideConfig.h"
#include "game/tables/CSVGuideData.h"
#include "game/tables/CSVLanguageCommon.h"
#include "tests/game/save/TableFixtures.h"
#include "tests/game/ui/UiFixture.h"

using poptown::test::UiTest;
using W = EWINDOWINDEX;

namespace {
const std::string kPictureA = "Assets/PackResources/Texture/Guide/guide_home_1.png";
const std::string kPictureB = "Assets/PackResources/Texture/Guide/guide_home_2.png";

// Guides 1 and 3 over steps: 1 = two pictures (A with Guide_Home_1, B with Guide_Home_2),
// 2 and 3 = camera moves (3 with a caption), 4 = one picture; guide 5 has two camera steps, guide 6 none.
class Guides : public UiTest {
protected:
    Guides() {
        FeedTable<CSVGuideConfig>("nID,nBehavior", "1,4\n3,1\n4,2\n5,2|3\n6,\n");
        // The third column depends on the step type. Type 0 lists pictures parted by "+", each an
        // image path and a text key; type 1 holds x|y|z and, optionally, a caption key as a fourth
        // part.
        FeedTable<CSVGuideData>("nID,nBehaviorType,BehaviorValue",
                                "1,0," + kPictureA + "|Guide_Home_1+" + kPictureB + "|Guide_Home_2\n"
                                "2,1,4|14|-2\n3,1,-6|14|6.5|Guide_Show_Ability\n4,0," + kPictureA + "|Guide_PickMoney\n");
        // The handler captures this, so the returned handle is kept for the destructor to remove
        // it before the fixture's members go away.
        cameraMoves = PlayerSystem::Instance().onHomeCameraMove.Add(
            [this](glm::vec3 p, bool back) { moves.push_back({p, back}); });
    }
    ~Guides() override {
        // The Exists check keeps teardown from calling Instance() when the singleton is already
        // gone.
        if (PlayerSystem::Exists()) PlayerSystem::Instance().onHomeCameraMove.Remove(cameraMoves);
    }
    // Looked up anew on each call, so a closed window is not reached through an old pointer. A
    // window of another type gives null.
    UIPictureTip* Tips() { return dynamic_cast<UIPictureTip*>(windows().GetWindow(W::UIPICTURETIPS)); }
    // A key without a row becomes "?" instead of an access to an empty optional.
    static std::string Text(const std::string& key) { return CSVLanguageCommon::Instance().GetValueByKey(key).value_or("?"); }
    // A bit mask with one bit per guide id: guide 3 is 1 << 3 = 8, guide 5 is 32, and 0 means that
    // none is recorded.
    static int Shown() { return engine::PlayerPrefs::GetInt("guide", 0); }
    // The home camera, following a target at the origin.
    CameraFollow* Camera() {
        auto* cam = engine::GameObject::Create("Camera")->AddComponent<CameraFollow>();
        cam->target = engine::GameObject::Create("Character");
        // With the target at the origin, the resting place is the offset itself, so a camera that
        // has come back stands at z = -12.
        cam->offset = {0, 14, -12};
        return cam;
    }

    struct Move {
        glm::vec3 position;
        bool isBack;
    };
    std::vector<Move> moves;
    uint64_t cameraMoves = 0;
};

TEST_F(Guides, TwoPicturesRunOneGuideRecordItsBitAndSendTheCameraBack) {
    // Set to true first, so that the false read below can only come from OpenGuide.
    PlayerSystem::Instance().canControl = true;
    PlayerSystem::Instance().OpenGuide({3});
    EXPECT_FALSE(PlayerSystem::Instance().canControl);
    h.Frame();
    ASSERT_TRUE(Tips());
    EXPECT_EQ(Tips()->image->sprite, kPictureA);
    EXPECT_EQ(Tips()->words->text, Text("Guide_Home_1"));
    EXPECT_EQ(Tips()->housekeeperName->text, Text("Housekeeper_Name"));
    Tap(Tips()->nextBtn);
    EXPECT_EQ(Tips()->image->sprite, kPictureB);
    EXPECT_EQ(Tips()->words->text, Text("Guide_Home_2"));
    // The first tap only turned the page. Nothing is recorded while a picture is still to come.
    EXPECT_EQ(Shown(), 0);
    Tap(Tips()->nextBtn);
    EXPECT_FALSE(windows().IsWindowOpened(W::UIPICTURETIPS));
    h.Frame(2);
    // 1 << 3 = 8, the bit of guide 3.
    EXPECT_EQ(Shown(), 8);
    EXPECT_FALSE(windows().IsWindowOpened(W::UIGUIDE));
    // No step of this guide moves the camera, so the single move is the return at the end of the
    // run.
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_TRUE(moves[0].isBack);
    // Both pictures went back to the asset system with the window.
    h.Frame();
    EXPECT_EQ(engine::AssetDatabase::RefCount<engine::Texture>(kPictureA), 0);
    EXPECT_EQ(engine::AssetDatabase::RefCount<engine::Texture>(kPictureB), 0);
}

TEST_F(Guides, ACameraStepWaitsForTheCameraToArrive) {
    PlayerSystem::Instance().OpenGuide({4});
    h.Seconds(5); // no camera listens: it never arrives
    EXPECT_TRUE(windows().IsWindowOpened(W::UIGUIDE));
    EXPECT_EQ(Shown(), 0);
    ASSERT_EQ(moves.size(), 1u);
    // The three numbers of row 2, "4|14|-2", in x, y, z order.
    EXPECT_EQ(moves[0].position, glm::vec3(4, 14, -2));
    EXPECT_FALSE(moves[0].isBack);
}

TEST_F(Guides, TwoCameraStepsMoveInTurnAndTheCameraComesBackAfterTheLastGuide) {
    auto* cam = Camera();
    // Three moves in all before the return: guide 5 runs steps 2 and 3, then guide 4 runs step 2
    // again.
    PlayerSystem::Instance().OpenGuide({5, 4});
    h.Seconds(1);
    // After one second the camera is still under way, so the second step has not begun.
    EXPECT_EQ(moves.size(), 1u);
    h.Seconds(1.1);
    ASSERT_EQ(moves.size(), 2u); // arrived at the first point: on to the second
    EXPECT_EQ(moves[1].position, glm::vec3(-6, 14, 6.5f));
    // 1 + 1.1 + 1.85 = 3.95 s in all: just short of the second arrival, with the camera already
    // within 0.05 of its goal.
    h.Seconds(1.85);
    EXPECT_NEAR(cam->transform()->position().z, 6.5f, 0.05f);
    h.Seconds(0.2);
    EXPECT_EQ(Shown(), 32); // guide 5 done, guide 4 on its way
    ASSERT_EQ(moves.size(), 3u);
    // More guides wait, so this move is guide 4's own step and not the return.
    EXPECT_FALSE(moves[2].isBack);
    h.Seconds(2.1);
    // 32 | 16 = 48: guide 4 adds its bit and keeps that of guide 5.
    EXPECT_EQ(Shown(), 32 | 16);
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_TRUE(moves[3].isBack);
    h.Seconds(2.1);
    EXPECT_TRUE(cam->isFollowing);
    EXPECT_TRUE(PlayerSystem::Instance().canControl);
    // The follow offset applies again: target z 0 plus -12.
    EXPECT_NEAR(cam->transform()->position().z, -12, 0.01f);
}

TEST_F(Guides, ThePillSaysWhatACameraStepShowsAndIsHiddenOtherwise) {
    Camera();
    PlayerSystem::Instance().OpenGuide({5, 3});
    h.Frame();
    // The same window serves the whole run, so this pointer stays good across both guides below.
    auto* guide = dynamic_cast<UIGuide*>(windows().GetWindow(W::UIGUIDE));
    ASSERT_TRUE(guide && guide->hint && guide->hintText);
    EXPECT_FALSE(guide->hint->activeSelf()); // step 2 has no caption
    h.Seconds(2.1);
    EXPECT_TRUE(guide->hint->activeSelf());
    EXPECT_EQ(guide->hintText->text, Text("Guide_Show_Ability"));
    h.Seconds(2.1);
    ASSERT_TRUE(Tips());
    EXPECT_FALSE(guide->hint->activeSelf()); // the pictures explain themselves
}

TEST_F(Guides, BitsAddToWhatTheMemoryHolds) {
    // The new bit is combined with OR. 10 | 64 = 74, and 74 | 64 stays 74, where a plain sum would
    // give 138.
    struct Case {
        int before;
        int guide;
        int after;
    } cases[] = {{2, 6, 2 | 64}, {10, 6, 74}, {74, 6, 74}};
    for (const auto& c : cases) {
        engine::PlayerPrefs::SetInt("guide", c.before);
        PlayerSystem::Instance().OpenGuide({c.guide}); // no steps: recorded at once
        EXPECT_EQ(Shown(), c.after) << c.before;
        h.Frame();
    }
    engine::PlayerPrefs::SetInt("guide", 2);
    PlayerSystem::Instance().OpenGuide({3});
    h.Frame();
    Tap(Tips()->nextBtn);
    Tap(Tips()->nextBtn);
    h.Frame();
    EXPECT_EQ(Shown(), 10);
    // 10 is 2 + 8, the bits of guides 1 and 3, so the ids still to be shown are 2 and 4.
    EXPECT_EQ(PlayerSystem::Instance().CheckGuide({1, 2, 3, 4}), (std::vector<int>{2, 4}));
}

TEST_F(Guides, StepsComeFromTheirRows) {
    // The argument is a step id from CSVGuideData, not a guide id.
    auto pictures = std::dynamic_pointer_cast<PictureGuideModel>(UIGuide::CreateStateModel(1));
    ASSERT_TRUE(pictures);
    EXPECT_EQ(pictures->imagePath, (std::vector<std::string>{kPictureA, kPictureB}));
    EXPECT_EQ(pictures->textKey, (std::vector<std::string>{"Guide_Home_1", "Guide_Home_2"}));
    EXPECT_EQ(pictures->index, 0);
    auto camera = std::dynamic_pointer_cast<CameraMoveGuide>(UIGuide::CreateStateModel(3));
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->camMovePos, glm::vec3(-6, 14, 6.5f));
    EXPECT_EQ(camera->captionKey, "Guide_Show_Ability");
    EXPECT_EQ(std::dynamic_pointer_cast<CameraMoveGuide>(UIGuide::CreateStateModel(2))->captionKey, "");
    EXPECT_FALSE(UIGuide::CreateStateModel(99)); // no row
}

TEST_F(Guides, AGuideWindowGoneMidRunRecordsOnlyTheGuidesDone) {
    // Guide 6 has no steps and is recorded at once as 64. Guide 4 then waits for a camera that
    // this test does not create, so guide 3 never gets its turn.
    PlayerSystem::Instance().OpenGuide({6, 4, 3});
    h.Frame();
    EXPECT_EQ(Shown(), 64);
    windows().CloseUI(W::UIGUIDE);
    h.Frame(2);
    // The camera step that was waiting no longer listens.
    PlayerSystem::Instance().onHomeCameraMoveComplete.Invoke();
    h.Frame();
    EXPECT_EQ(Shown(), 64);
    // An empty event shows that the waiting step removed its handler when the window closed. A
    // handler left behind could have recorded guide 4 on the Invoke above.
    EXPECT_TRUE(PlayerSystem::Instance().onHomeCameraMoveComplete.Empty());
}
} // namespace
