/*
 * Boots the real game in a hidden window, saves pictures of the loading window and the runner
 * scene, and judges them by their pixels. Take renders the current state to a file and loads it
 * back, Distinct tells a real picture from a plain colour, and InkIn tells whether a text was
 * drawn inside its rectangle. The test steps frames through the harness between the pictures,
 * since Take itself advances nothing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/EngineRegistration.h"
#include "engine/app/DesktopPlatform.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/ui/Text.h"
#include "game/boot/GameStateMgr.h"
#include "game/boot/GameBoot.h"
#include "engine/reflect/ComponentRegistry.h"
#include "support/GameHarness.h"
#include "support/Picture.h"

using namespace engine;

namespace {
using Shot = poptown::test::Picture;

// Boots the game off-screen and takes pictures of it (kept in $POPTOWN_SHOT_DIR when set).
class BootRender : public ::testing::Test {
protected:
    // The order matters: the window brings the OpenGL context that the renderer's Init needs, the
    // scene renderer is built on the renderer, and the game boots last. Without a context the test
    // is skipped, not failed.
    void SetUp() override {
        DesktopPlatform::Options o;
        o.hidden = true;
        o.vsync = false;
        window = std::make_unique<DesktopPlatform>(o);
        if (!window->ok()) GTEST_SKIP() << "no OpenGL context on this machine";
        renderer = std::make_unique<gl::GLRenderer>();
        ASSERT_TRUE(renderer->Init());
        scene = std::make_unique<gl::SceneRenderer>(*renderer);
        ASSERT_TRUE(GameBoot::Boot());
    }
    Shot Take(const std::string& name) {
        const int w = window->drawableWidth(), hh = window->drawableHeight();
        scene->Render(w, hh);
        const char* keep = std::getenv("POPTOWN_SHOT_DIR");
        // Without the variable, pictures go to the harness's data directory.
        const std::string path = ((keep ? std::filesystem::path(keep) : h.dataDir()) / name).string();
        EXPECT_TRUE(renderer->Screenshot(path, w, hh));
        return Shot::Load(path);
    }
    // Samples every seventh pixel both ways and counts coarse colours, so that slight shading does
    // not pass for variety.
    static int Distinct(const Shot& s) {
        std::vector<int> seen;
        for (int y = 0; y < s.h; y += 7)
            for (int x = 0; x < s.w; x += 7) {
                glm::ivec3 c = s.At(x, y);
                // Sixteen steps per channel, packed into one number: (40, 200, 17) gives 2 * 256 +
                // 12 * 16 + 1 = 705.
                int key = (c.x / 16) * 256 + (c.y / 16) * 16 + c.z / 16;
                if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
            }
        return static_cast<int>(seen.size());
    }
    // Pixels inside the text's rectangle that differ from the rectangle's most common colour.
    int InkIn(const Shot& s, const Text& t) {
        const Rect r = t.worldRect();
        const glm::ivec4 vp = renderer->viewport();
        // The interface is 1080 units wide, so a viewport 540 pixels wide gives a scale of 0.5.
        const float k = static_cast<float>(vp.z) / 1080.0f;
        const int x0 = static_cast<int>(r.x * k), x1 = static_cast<int>((r.x + r.width) * k);
        // Interface y grows upward and picture rows grow downward, so the rectangle's top edge
        // gives the first row. With a height of 960, a scale of 0.5, y 100 and height 60, the rows
        // run from 880 up to 910.
        const int y0 = s.h - static_cast<int>((r.y + r.height) * k), y1 = s.h - static_cast<int>(r.y * k);
        std::map<int, int> counts;
        std::vector<glm::ivec3> all;
        // Clipped to the picture; a rectangle wholly outside yields no pixels, and the result is
        // then 0.
        for (int y = std::max(0, y0); y < std::min(s.h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(s.w, x1); ++x) all.push_back(s.At(x, y));
        // Eight steps per channel, coarser than in Distinct, so that a slightly uneven background
        // still counts as one colour.
        for (auto c : all) ++counts[(c.x / 32) * 64 + (c.y / 32) * 8 + c.z / 32];
        int common = 0, best = -1;
        for (auto [k2, n] : counts)
            if (n > best) best = n, common = k2;
        int ink = 0;
        for (auto c : all) ink += ((c.x / 32) * 64 + (c.y / 32) * 8 + c.z / 32) != common;
        return ink;
    }
    // Members are destroyed in reverse order: the scene renderer before the renderer it refers to,
    // and both before the window with their context. The harness goes last.
    poptown::test::GameHarness h;
    std::unique_ptr<DesktopPlatform> window;
    std::unique_ptr<gl::GLRenderer> renderer;
    std::unique_ptr<gl::SceneRenderer> scene;
};
} // namespace

TEST_F(BootRender, LoadingWindowThenTheRunner) {
    h.Frame(20); // the loading window is up, the start-up routine is running
    Shot loading = Take("boot_loading.png");
    EXPECT_GT(Distinct(loading), 8) << "the loading picture is not a plain colour";
    int texts = 0;
    // No frame runs between the picture and this loop, so the rectangles still match what was
    // drawn. Inactive objects and empty or disabled texts are passed over, as they have nothing to
    // show.
    for (const auto& go : Runtime::Get().objects()) {
        if (!go->activeInHierarchy()) continue;
        auto* t = go->GetComponent<Text>();
        if (!t || t->text.empty() || !t->enabled()) continue;
        ++texts;
        EXPECT_GT(InkIn(loading, *t), 20) << "no text drawn for \"" << t->text << "\"";
    }
    // Without this, a window with no text at all would pass the loop above unchecked.
    EXPECT_GT(texts, 0) << "the loading window shows no text";

    while (GameStateMgr::Instance().GameState() != EGAMESTATE::INGAME) h.Frame();
    h.Seconds(1.0); // the runner scene is in
    Shot runner = Take("boot_runner.png");
    EXPECT_GT(Distinct(runner), 8);
    ASSERT_NE(Camera::main(), nullptr) << "the runner scene has no main camera";
    const Color bg = Camera::main()->backgroundColor;
    // Scales the channels to picture values, cutting off the fraction: 0.5 becomes 127.
    const glm::ivec3 expect(static_cast<int>(bg.r * 255), static_cast<int>(bg.g * 255), static_cast<int>(bg.b * 255));
    int sky = 0;
    for (int x = 0; x < runner.w; x += 4) {
        // Row 2 is just below the top edge. Each channel may be off by up to 15, and one matching
        // sample is enough, since scenery or interface may cover the rest.
        glm::ivec3 c = runner.At(x, 2);
        sky += std::abs(c.x - expect.x) < 16 && std::abs(c.y - expect.y) < 16 && std::abs(c.z - expect.z) < 16;
    }
    EXPECT_GT(sky, 0) << "the camera's background colour is nowhere at the top";
}
