#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/DesktopPlatform.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/ui/TextMesh.h"
#include "game/home/BuildingModel.h"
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
        for (int y = 0; y < s.h; y += 2)
            for (int x = 0; x < s.w; x += 2) {
                const glm::ivec3 c = s.At(x, y);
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
                if (t->text.empty() || glm::distance(t->transform()->position(), Position()) > range) continue;
                const float em = static_cast<float>(t->fontSize) * t->unitsPerPixel();
                const glm::vec3 a = cam->WorldToScreenPoint(t->transform()->position());
                const glm::vec3 b = cam->WorldToScreenPoint(t->transform()->position() + t->transform()->up() * em);
                out.emplace_back(t->text, glm::distance(glm::vec2(a), glm::vec2(b)) * 960.0f / Camera::kScreenHeight);
            }
        return out;
    }
    std::unique_ptr<DesktopPlatform> window;
    std::unique_ptr<gl::GLRenderer> renderer;
    std::unique_ptr<gl::SceneRenderer> scene;
};
} // namespace

TEST_F(HomeRender, CoinsFlyFromTheMachineAndPadsRead) {
    EnterHome([] { ScoreSystem::Instance().DoPlus(2400); });
    Take("home_arrival.png");
    auto* machine = Find<PopcornMachine>("PopcornMachine");
    ASSERT_TRUE(machine);
    machine->StartChangeMoney(); // what the arrival does once its scene has played
    game().Seconds(0.6);
    Take("home_converting.png");
    ASSERT_TRUE(WaitFor([&] { return !machine->converting(); }, 5));
    const glm::vec3 m = machine->transform()->position();
    ASSERT_TRUE(WalkTo(m.x, m.z - 1.2f, 0.5f));
    game().Seconds(0.3);
    const Shot flight = Take("home_coins_in_flight.png");
    EXPECT_GT(PixelsLike(flight, {255, 195, 0}, 40), 50) << "gold coins on screen";

    // Half of the lemonade cart's 800, then step back to look at the pad.
    ASSERT_TRUE(WaitFor([] { return PlayerData::Instance().curMoney >= 1000; }, 10));
    ASSERT_TRUE(WalkTo(0, 12, 0.6f));
    PlayerSystem::Instance().OnChangeMoney(400 - PlayerData::Instance().curMoney); // half the price in hand
    auto* lot = Find<BuildingModel>("Building_2");
    ASSERT_TRUE(lot);
    auto* pad = FindObject(lot->transform(), "UnlockPad")->GetComponent<UnlockBuildingArea>();
    ASSERT_TRUE(pad);
    const glm::vec3 p = pad->transform()->position();
    ASSERT_TRUE(WalkTo(p.x, p.z, 0.6f));
    ASSERT_TRUE(WaitFor([&] { return pad->targetBuild->curMoneyForUnlock >= 400; }, 5));
    ASSERT_TRUE(WalkTo(p.x + 2.5f, p.z - 4.5f, 0.6f));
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

TEST_F(HomeRender, SkinPadsProducerCoinsAndARandomCoin) {
    EnterHome();
    Restart(100); // the popcorn stand has stored 500 meanwhile
    EnterHome([] { PlayerSystem::Instance().OnChangeMoney(900); });
    game().Frame(8);
    ASSERT_TRUE(WalkTo(2.5f, 6.5f, 0.6f));
    Take("home_producer_coins.png");
    game().wallClock().Advance(10); // the first random coin's wait
    game().Frame(2);
    Take("home_random_coin.png");
    ASSERT_TRUE(WalkTo(0.0f, -5.0f, 0.6f));
    Take("home_skin_pads.png");
}
