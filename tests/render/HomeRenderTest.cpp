/*
 * Plays the home scene through a fixture and checks how it looks, by drawing it into a hidden
 * window, saving the picture and reading its pixels back. A test enters the home, walks, waits or
 * sets money until the wanted state is reached, then takes a picture; taking one runs no game
 * frames, so those must run first. Colour checks count matching samples over the whole picture,
 * while text checks project world positions through the main camera. Game state is read, and
 * partly set, through the shared system singletons.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/DesktopPlatform.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/ui/Font.h"
#include "game/guide/UIPictureTip.h"
#include "engine/ui/TextMesh.h"
#include "game/home/BuildingModel.h"
#include "engine/assets/AssetDatabase.h"
#include "game/arrival/EnterHomeReaction.h"
#include "game/home/NextLevel.h"
#include "game/home/TransStationModel.h"
#include "game/tables/DeviceLanguage.h"
#include "game/ui/UIWindowMgr.h"
#include "game/home/HomeFixture.h"
#include "game/home/PopcornMachine.h"
#include "game/home/UnlockBuildingArea.h"
#include "game/home/UpgradeAreaModel.h"
#include "support/Picture.h"

using namespace engine;

namespace {
using Shot = poptown::test::Picture;

// The home drawn off-screen at phone size (pictures kept in $POPTOWN_SHOT_DIR when set).
class HomeRender : public HomeScene {
protected:
    // The window comes first because the renderer's Init needs its GL context. A skip returns from
    // here with renderer and scene still null, and the test body is then not run.
    void SetUp() override {
        DesktopPlatform::Options o;
        o.hidden = true;
        o.vsync = false;
        window = std::make_unique<DesktopPlatform>(o);
        if (!window->ok()) GTEST_SKIP() << "no OpenGL context on this machine";
        renderer = std::make_unique<gl::GLRenderer>();
        ASSERT_TRUE(renderer->Init());
        scene = std::make_unique<gl::SceneRenderer>(*renderer);
    }
    // Draws the state as it stands and reads it back from the saved file. A failed save is
    // recorded without ending the test, and a reused name means the same path.
    Shot Take(const std::string& name) {
        const int w = window->drawableWidth(), hh = window->drawableHeight();
        scene->Render(w, hh);
        const char* keep = std::getenv("POPTOWN_SHOT_DIR");
        const std::string path = ((keep ? std::filesystem::path(keep) : game().dataDir()) / name).string();
        EXPECT_TRUE(renderer->Screenshot(path, w, hh));
        return Shot::Load(path);
    }
    // Pixels near the world point's screen position that are dark text ink or bright gold.
    int PixelsLike(const Shot& s, glm::ivec3 colour, int tolerance) const {
        int n = 0;
        // Every second row and column is looked at, so a result is about a quarter of the matching
        // pixels: a threshold of 400 stands for some 1600 pixels of the picture.
        for (int y = 0; y < s.h; y += 2)
            for (int x = 0; x < s.w; x += 2) {
                const glm::ivec3 c = s.At(x, y);
                // The bounds are strict and apply to each channel. Gold {255, 195, 0} with
                // tolerance 40 takes red 216 to 255, green 156 to 234 and blue 0 to 39.
                n += std::abs(c.x - colour.x) < tolerance && std::abs(c.y - colour.y) < tolerance &&
                     std::abs(c.z - colour.z) < tolerance;
            }
        return n;
    }
    // The em height in pixels of a 540 x 960 window of every pad text within `range` of the character.
    std::vector<std::pair<std::string, float>> PadTextSizes(float range) {
        std::vector<std::pair<std::string, float>> out;
        const Camera* cam = Camera::main();
        for (auto* root : SceneManager::GetActiveScene()->GetRootGameObjects())
            for (auto* t : root->GetComponentsInChildren<TextMesh>()) {
                // The range is measured in the world from the character to the text, so a test has
                // to stand near a pad before asking for its sizes.
                if (t->text.empty() || glm::distance(t->transform()->position(), Position()) > range) continue;
                // The em in world units. Projecting the text's position and a point one em along
                // its own up direction gives the height as the camera sees it, shortened by any
                // tilt, which is then scaled to a 960 px high window.
                const float em = static_cast<float>(t->fontSize) * t->unitsPerPixel();
                const glm::vec3 a = cam->WorldToScreenPoint(t->transform()->position());
                const glm::vec3 b = cam->WorldToScreenPoint(t->transform()->position() + t->transform()->up() * em);
                out.emplace_back(t->text, glm::distance(glm::vec2(a), glm::vec2(b)) * 960.0f / Camera::kScreenHeight);
            }
        return out;
    }
    // Members are destroyed in reverse order: the scene renderer before the renderer it refers to,
    // and both before the window that holds their GL context.
    std::unique_ptr<DesktopPlatform> window;
    std::unique_ptr<gl::GLRenderer> renderer;
    std::unique_ptr<gl::SceneRenderer> scene;
};
} // namespace

// Follows the money: the machine converts, its coins fly to the character, and half a price goes
// into a building's pad, with a picture at each stage.
TEST_F(HomeRender, CoinsFlyFromTheMachineAndPadsRead) {
    EnterHome([] { ScoreSystem::Instance().DoPlus(2400); });
    Take("home_arrival.png");
    auto* machine = Find<PopcornMachine>("PopcornMachine");
    ASSERT_TRUE(machine);
    EXPECT_TRUE(machine->converting()); // the arrival started it
    game().Seconds(0.6);
    Take("home_converting.png");
    ASSERT_TRUE(WaitFor([&] { return !machine->converting(); }, 5));
    const glm::vec3 m = machine->transform()->position();
    ASSERT_TRUE(WalkTo(m.x, m.z - 1.2f, 0.5f));
    // A short wait after reaching the machine, so that the picture catches coins still in the air.
    game().Seconds(0.3);
    const Shot flight = Take("home_coins_in_flight.png");
    EXPECT_GT(PixelsLike(flight, {255, 195, 0}, 40), 50) << "gold coins on screen";

    // Half of the lemonade cart's 800, then step back to look at the pad.
    ASSERT_TRUE(WaitFor([] { return PlayerData::Instance().curMoney >= 1000; }, 10));
    ASSERT_TRUE(WalkTo(0, 12, 0.6f));
    // The call takes a change, not a total: with 1000 in hand it passes -600, leaving 400.
    PlayerSystem::Instance().OnChangeMoney(400 - PlayerData::Instance().curMoney); // half the price in hand
    auto* lot = Find<BuildingModel>("Building_2");
    ASSERT_TRUE(lot);
    auto* pad = FindObject(lot->transform(), "UnlockPad")->GetComponent<UnlockBuildingArea>();
    ASSERT_TRUE(pad);
    const glm::vec3 p = pad->transform()->position();
    ASSERT_TRUE(WalkTo(p.x, p.z, 0.6f));
    // The pad takes the money while the character stands on it, so the wait comes before stepping
    // away.
    ASSERT_TRUE(WaitFor([&] { return pad->targetBuild->curMoneyForUnlock >= 400; }, 5));
    // About 5.1 units from the pad, which keeps its texts inside the range of 7 used below even
    // with the 0.6 allowed for stopping short.
    ASSERT_TRUE(WalkTo(p.x + 2.5f, p.z - 4.5f, 0.6f));
    // Exactly the 400 in hand has gone in, so the building, at 800, must still be locked.
    EXPECT_EQ(pad->targetBuild->curMoneyForUnlock, 400);
    EXPECT_FALSE(pad->targetBuild->isUnlock());
    Take("home_unlock_half.png");
    for (auto& [text, px] : PadTextSizes(7)) EXPECT_GE(px, 14.0f) << "\"" << text << "\" is too small to read";

    auto* upgrade = Find<UpgradeAreaModel>("UpgradePad_3");
    ASSERT_TRUE(upgrade);
    const glm::vec3 u = upgrade->transform()->position();
    ASSERT_TRUE(WalkTo(u.x + 2.0f, u.z - 3.5f, 0.6f));
    Take("home_upgrade_pad.png");
    for (auto& [text, px] : PadTextSizes(7)) EXPECT_GE(px, 14.0f) << "\"" << text << "\" is too small to read";
}

// Takes pictures of three places in the home; the walks have to arrive and the pictures have to be
// saved, but no colours are counted.
TEST_F(HomeRender, SkinPadsProducerCoinsAndARandomCoin) {
    EnterHome();
    Restart(100); // the popcorn stand has stored 500 meanwhile
    EnterHome([] { PlayerSystem::Instance().OnChangeMoney(900); });
    game().Frame(8);
    ASSERT_TRUE(WalkTo(2.5f, 6.5f, 0.6f));
    Take("home_producer_coins.png");
    // This moves the wall clock without running the game, so the frames after it are what let the
    // game act on the new time.
    game().wallClock().Advance(10); // the first random coin's wait
    game().Frame(2);
    Take("home_random_coin.png");
    ASSERT_TRUE(WalkTo(0.0f, -5.0f, 0.6f));
    Take("home_skin_pads.png");
}

namespace {
// Opens the buildings up to the park gate (levels won), so the park's stations and door place apply.
void OpenTheParkGate() {
    // The level and the buildings' data must be in place before the home is used, so this is
    // called from the callback given to EnterHome. Each building gets its full target price before
    // its unlock is checked.
    PlayerData::Instance().nMaxLevelID = 3;
    for (int id : {2, 3, 4}) {
        BuildingData* b = BuildingSystem::Instance().GetBuildingData(id);
        b->ChangeUnlockMoney(b->item->nTargetMoney);
        BuildingSystem::Instance().CheckBuildingUnlock(id);
    }
}
} // namespace

// The arrival with its window, a station filling under the character and its ride, then the door.
TEST_F(HomeRender, ArrivalStationRideAndTheDoor) {
    EnterHome([] {
        OpenTheParkGate();
        ScoreSystem::Instance().DoPlus(1800);
    });
    const Shot arrival = Take("travel_arrival.png");
    EXPECT_GT(PixelsLike(arrival, {255, 159, 28}, 12), 400) << "the orange go button";
    auto* express = Find<engine::Transform>("Express_1");
    ASSERT_TRUE(express);
    auto* station = express->gameObject()->GetComponentInChildren<TransStationModel>();
    ASSERT_TRUE(station) << "the park's express station shows once the park gate is open";
    const glm::vec3 s = station->transform()->position();
    ASSERT_TRUE(WalkTo(s.x, s.z, 0.3f));
    // Long enough for the fill to show, yet before the ride, which the wait below detects by the
    // character's z passing 25.
    game().Seconds(0.9);
    const Shot fill = Take("travel_station_fill.png");
    // The go button has the same orange, so its count from the arrival picture is taken as the
    // base and the pad must add more than 300 samples.
    EXPECT_GT(PixelsLike(fill, {255, 159, 28}, 12), PixelsLike(arrival, {255, 159, 28}, 12) + 300)
        << "the pad's orange fill beside the go button's orange";
    ASSERT_TRUE(WaitFor([&] { return Position().z > 25; }, 2)) << "the ride to the park";
    EXPECT_NEAR(Position().z, 31, 0.1f);
    auto* door = Find<NextLevel>("NextLevelDoor");
    ASSERT_TRUE(door);
    EXPECT_EQ(door->transform()->position(), glm::vec3(6, 0, 38)) << "the park's door row";
    ASSERT_TRUE(WalkTo(3, 33.5f, 0.5f));
    const Shot atDoor = Take("travel_door.png");
    EXPECT_GT(PixelsLike(atDoor, {255, 159, 28}, 12), 1500) << "the orange arch and the go button";
    // Into the door: the runner starts loading at once (and the character goes with the home).
    const glm::vec2 finger{540, 700};
    game().touch().Down(finger);
    game().Frame();
    // The scene is tested before the position is read, since the character is gone once the home
    // is left. The limit of 300 frames keeps a missed door from looping forever.
    for (int i = 0; i < 300 && SceneMgr::Instance->curSceneIndex() == ESCENEINDEX::HOME; ++i) {
        const glm::vec3 p = Position();
        // The drag always points from the character to the door at (6, 38) and is 60 long,
        // measured from where the finger went down. From (3, 33.5) the way is (3, 4.5), giving a
        // drag of about (33, 50).
        game().touch().Move(finger + glm::normalize(glm::vec2(6 - p.x, 38 - p.z)) * 60.0f);
        game().Frame();
    }
    game().touch().Up(finger);
    // The character went with the home, so the fixture must not keep using it.
    control = nullptr;
    EXPECT_EQ(SceneMgr::Instance->curSceneIndex(), ESCENEINDEX::BATTLE);
    EXPECT_EQ(Analytics("ud_tycoon_quit|").size(), 1u);
}

// The first guide's picture tip in Chinese.
TEST_F(HomeRender, AGuidePictureInChinese) {
    // Language and glyph shapes are process-wide settings, made before the home is entered so that
    // its texts come up in Chinese, and put back at the end for the tests that follow.
    DeviceLanguage::Force(SystemLanguage::ChineseSimplified);
    engine::Font::UseChineseShapes(true);
    EnterHome();
    PlayerSystem::Instance().OpenGuide({1});
    game().Frame(2);
    auto* tips = dynamic_cast<UIPictureTip*>(UIWindowMgr::Instance().GetWindow(EWINDOWINDEX::UIPICTURETIPS));
    ASSERT_TRUE(tips);
    EXPECT_EQ(tips->words->text, "欢迎回家！这是属于你的爆米花小镇。");
    EXPECT_EQ(tips->housekeeperName->text, "玉米太太");
    const Shot shot = Take("travel_guide_zh.png");
    EXPECT_GT(PixelsLike(shot, {43, 45, 66}, 20), 300) << "the caption's ink";
    DeviceLanguage::Force(std::nullopt);
    engine::Font::UseChineseShapes(false);
}

// The arrival's cut-scene (played behind the transition screen): the worn skin with the full heap.
TEST_F(HomeRender, TheArrivalCutScene) {
    EnterHome();
    engine::GameObject* show = engine::AssetDatabase::Instantiate("Assets/PackResources/Prefab/Home/HomeArrival.prefab");
    ASSERT_TRUE(show);
    auto* react = show->GetComponent<EnterHomeReaction>();
    // Both prefab references are checked here because the next line dereferences one of them.
    ASSERT_TRUE(react && react->skinPre && react->popcornPre);
    EXPECT_EQ(react->popcornPre->transform()->localScale(), glm::vec3(3));
    // The home window is closed before the picture so that the cut-scene is not drawn beneath it.
    UIWindowMgr::Instance().CloseUI(EWINDOWINDEX::Home);
    game().Seconds(1.0);
    const Shot shot = Take("travel_cutscene.png");
    EXPECT_GT(PixelsLike(shot, {255, 243, 196}, 16), 300) << "the cream popcorn heap";
    // The test created this instance itself, so it also gives it back, after the picture has been
    // taken.
    engine::AssetDatabase::ReleaseInstance(show);
    game().Frame();
}
