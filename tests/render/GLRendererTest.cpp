#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>
#include <optional>

#include "engine/app/DesktopPlatform.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Log.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/ui/SpriteMask.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontFace.h"
#include "stb_image_write.h"
#include "support/GameHarness.h"
#include "support/Picture.h"

using namespace engine;

namespace {
using poptown::test::Picture;
Picture Read(const std::string& path) { return Picture::Load(path); }
DesktopPlatform::Options HiddenWindow() {
    DesktopPlatform::Options o;
    o.hidden = true;
    o.vsync = false;
    return o;
}
// Each test draws into its own hidden window; without a GL context on the machine it is skipped.
class OffScreenGL : public ::testing::Test {
protected:
    void SetUp() override {
        window.emplace(HiddenWindow());
        if (!window->ok()) GTEST_SKIP() << "no OpenGL context on this machine";
    }
    poptown::test::GameHarness h;
    std::optional<DesktopPlatform> window;
};
bool Near(glm::ivec3 a, glm::ivec3 b, int tol = 12) {
    return std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol && std::abs(a.z - b.z) <= tol;
}
} // namespace

// Draws a lit box, screen panels and text in three scripts off-screen and checks the picture.
TEST_F(OffScreenGL, DrawsPrimitivesAndTextOffScreen) {
    gl::GLRenderer r;
    ASSERT_TRUE(r.Init());
    const int w = window->drawableWidth(), hh = window->drawableHeight();
    Color sky;
    Color::Parse("#8fd3ff", sky);
    r.BeginFrame(w, hh, sky);
    r.SetCamera(gl::GLRenderer::LookAt({0, 3, -6}, {0, 0, 0}), gl::GLRenderer::Perspective(60, gl::GLRenderer::ContentAspect(), 0.1f, 100));
    Color teal;
    Color::Parse("#2ec4b6", teal);
    r.DrawPrimitive(PrimitiveType::Cube, glm::scale(glm::mat4(1), glm::vec3(2)), teal);
    // +x is to the right on screen: a coral sphere right of the box.
    Color coral;
    Color::Parse("#ff5a5f", coral);
    r.DrawPrimitive(PrimitiveType::Sphere, glm::translate(glm::mat4(1), glm::vec3(2.2f, 0, 0)), coral);
    r.DrawWorldText("+200g", glm::translate(glm::mat4(1), glm::vec3(0, 0, -1.05f)), 0.6f, Color::White(),
                    gl::TextAlign::Center, Color::Black());
    r.DrawScreenRect({90, 1500, 900, 300}, Color{1, 1, 1, 0.92f});
    r.DrawScreenText("Poptown 1.2k", {540, 1700}, 96, Color::Black(), gl::TextAlign::Center);
    // Chinese with the Simplified Chinese shapes, Japanese with the Japanese ones.
    Font chinese({FontFace::Open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0),
                  FontFace::Open("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2)});
    r.DrawScreenText("爆米花小镇", {300, 1560}, 72, Color::Black(), gl::TextAlign::Center, Color::Clear(), &chinese);
    r.DrawScreenText("ポップコーン", {780, 1560}, 72, Color::Black(), gl::TextAlign::Center);
    // POPTOWN_SHOT_DIR keeps the picture for a look.
    const char* keep = std::getenv("POPTOWN_SHOT_DIR");
    const std::string path = ((keep ? std::filesystem::path(keep) : h.dataDir()) / "gl_renderer.png").string();
    ASSERT_TRUE(r.Screenshot(path, w, hh));
    Picture im = Read(path);
    ASSERT_EQ(im.w, w);
    // Sky in a corner, the lit box in the middle, dark text pixels inside the white panel.
    EXPECT_TRUE(Near(im.At(5, hh - 5), {0x8f, 0xd3, 0xff}));
    glm::ivec3 mid = im.At(w / 2, hh / 2);
    EXPECT_GT(mid.y, mid.x + 40); // teal, lit or shaded
    glm::ivec3 right = im.At(w - 20, hh / 2);
    EXPECT_GT(right.x, right.z + 40); // the coral sphere
    int dark = 0, white = 0;
    for (int y = hh * 1 / 16; y < hh * 4 / 16; ++y)
        for (int x = w / 8; x < w * 7 / 8; ++x) {
            glm::ivec3 c = im.At(x, y);
            dark += c.x + c.y + c.z < 150;
            white += c.x + c.y + c.z > 700;
        }
    EXPECT_GT(dark, 500);
    EXPECT_GT(white, 5000);
}

namespace {
// A pass that runs the camera image through a content shader at half size and back, `rounds` times.
class HalfSizeShaderPass final : public ScriptableRenderPass {
public:
    Material material;
    int rounds = 1;
    RenderTextureDescriptor seen; // the camera image's size as the pass was told
    void Execute(ScriptableRenderContext& context, RenderingData& data) override {
        CommandBuffer* cmd = CommandBufferPool::Get("test");
        RenderTextureDescriptor d = data.cameraData.cameraTargetDescriptor;
        seen = d;
        d.width >>= 1;
        d.height >>= 1;
        d.depthBufferBits = 0;
        const int tmp = PropertyToID("_testTemp");
        cmd->GetTemporaryRT(tmp, d, FilterMode::Point);
        for (int i = 0; i < rounds; ++i) {
            cmd->Blit({0}, {tmp}, &material);
            cmd->Blit({tmp}, {0});
        }
        context.ExecuteCommandBuffer(*cmd);
        CommandBufferPool::Release(cmd);
    }
};
class ShaderFeature final : public ScriptableRendererFeature {
public:
    HalfSizeShaderPass pass;
    int reduction = 0;
    int cameraImageReduction() const override { return reduction; }
    void Create() override {}
    void AddRenderPasses(ScriptableRenderer& renderer, RenderingData&) override { renderer.EnqueuePass(&pass); }
};
} // namespace

namespace {
// The main camera's red sky, a blue 200 px canvas panel in the middle, and an active feature whose
// pass inverts the camera image through a content shader.
struct InvertScene {
    Camera* camera = nullptr;
    Image* panel = nullptr;
    std::shared_ptr<ShaderFeature> feature;
};
InvertScene MakeInvertScene(const std::filesystem::path& dataDir) {
    const auto root = dataDir / "content";
    std::filesystem::create_directories(root / "Assets");
    std::ofstream(root / "Assets/invert.frag") << "in vec2 vUV;\nuniform sampler2D _MainTex;\nuniform vec4 _offset;\n"
                                                  "out vec4 fragColor;\nvoid main() { vec4 c = texture(_MainTex, vUV);"
                                                  " fragColor = vec4(vec3(1.0) - c.rgb + _offset.rgb, 1.0); }\n";
    Application::SetContentRoots({root});
    InvertScene s;
    auto* camObj = GameObject::Create("Camera");
    s.camera = camObj->AddComponent<Camera>();
    camObj->SetTag("MainCamera");
    s.camera->backgroundColor = {1, 0, 0, 1};
    auto* canvasObj = GameObject::Create("Canvas");
    canvasObj->AddComponent<RectTransform>();
    canvasObj->AddComponent<Canvas>();
    auto* panel = GameObject::Create("Panel", canvasObj->transform());
    panel->AddComponent<RectTransform>()->sizeDelta = {200, 200};
    s.panel = panel->AddComponent<Image>();
    s.panel->color = {0, 0, 1, 1};
    s.feature = std::make_shared<ShaderFeature>();
    s.feature->pass.material.shader = "Assets/invert.frag";
    s.feature->pass.material.SetVector("_offset", {0, 0, 0, 0});
    ForwardRendererData::Current().AddFeature(s.feature);
    return s;
}

// Draws the scene through the renderer's passes and reads the picture back.
struct PassShooter {
    explicit PassShooter(const std::filesystem::path& dir, int w, int h) : dir(dir), w(w), h(h) {}
    bool Init() { return r.Init(); }
    Picture Shot(const char* name) {
        scene.Render(w, h);
        const std::string path = (dir / name).string();
        r.Screenshot(path, w, h);
        return Read(path);
    }
    gl::GLRenderer r;
    gl::SceneRenderer scene{r};
    std::filesystem::path dir;
    int w, h;
};
} // namespace

// An active feature's pass changes the camera image; screen canvases stay untouched; inactive, nothing.
TEST_F(OffScreenGL, RendererFeaturesRunTheirPassesOnTheCameraImage) {
    InvertScene s = MakeInvertScene(h.dataDir());
    h.Frame();
    const int w = window->drawableWidth(), hh = window->drawableHeight();
    PassShooter shooter(h.dataDir(), w, hh);
    ASSERT_TRUE(shooter.Init());
    Picture on = shooter.Shot("on.png");
    EXPECT_TRUE(Near(on.At(10, 10), {0, 255, 255})); // red sky inverted to cyan
    EXPECT_TRUE(Near(on.At(w / 2, hh / 2), {0, 0, 255})); // the canvas panel is drawn after the pass
    s.feature->SetActive(false);
    Picture off = shooter.Shot("off.png");
    EXPECT_TRUE(Near(off.At(10, 10), {255, 0, 0}));
    // A second round reads the camera image the first one copied back: inverted twice.
    s.feature->pass.rounds = 2;
    s.feature->SetActive(true);
    EXPECT_TRUE(Near(shooter.Shot("twice.png").At(10, 10), {255, 0, 0}));
    Application::SetContentRoots({});
    ForwardRendererData::Current().ResetForTests();
}

// A feature that reads the camera image only reduced has the world drawn smaller: its passes are
// still told the viewport's size, and their image still fills the viewport, under the canvas.
TEST_F(OffScreenGL, AFeatureThatReadsTheImageReducedStillCoversTheViewport) {
    InvertScene s = MakeInvertScene(h.dataDir());
    s.feature->reduction = 1;
    h.Frame();
    const int w = window->drawableWidth(), hh = window->drawableHeight();
    PassShooter shooter(h.dataDir(), w, hh);
    ASSERT_TRUE(shooter.Init());
    const Picture on = shooter.Shot("reduced.png");
    const glm::ivec4 v = shooter.r.viewport();
    EXPECT_EQ(s.feature->pass.seen.width, v.z);
    EXPECT_EQ(s.feature->pass.seen.height, v.w);
    for (auto [x, y] : {std::pair{v.x + 1, v.y + 1}, {v.x + v.z - 2, v.y + 1}, {v.x + 1, v.y + v.w - 2},
                        {v.x + v.z - 2, v.y + v.w - 2}})
        EXPECT_TRUE(Near(on.At(x, hh - 1 - y), {0, 255, 255})) << x << "," << y; // the inverted sky, to each corner
    EXPECT_TRUE(Near(on.At(w / 2, hh / 2), {0, 0, 255}));                       // the canvas as drawn
    Application::SetContentRoots({});
    ForwardRendererData::Current().ResetForTests();
}

// A feature that may reuse its image shows the first frame's image while it stays on, though the
// world changes; switched off and on again, it makes a new one. The canvas is drawn every frame.
TEST_F(OffScreenGL, AFeatureThatReusesItsImageMakesItOncePerStretchOfBeingOn) {
    InvertScene s = MakeInvertScene(h.dataDir());
    s.feature->reuseImage = true;
    h.Frame();
    const int w = window->drawableWidth(), hh = window->drawableHeight();
    PassShooter shooter(h.dataDir(), w, hh);
    ASSERT_TRUE(shooter.Init());
    auto skyAndMiddle = [&](const char* name) {
        const Picture p = shooter.Shot(name);
        return std::make_pair(p.At(10, 10), p.At(w / 2, hh / 2));
    };
    EXPECT_TRUE(Near(skyAndMiddle("1.png").first, {0, 255, 255})); // red sky inverted
    s.camera->backgroundColor = {0, 1, 0, 1};
    s.panel->color = {1, 1, 0, 1};
    const auto held = skyAndMiddle("2.png");
    EXPECT_TRUE(Near(held.first, {0, 255, 255}));   // still the first image
    EXPECT_TRUE(Near(held.second, {255, 255, 0}));  // the canvas is this frame's
    s.feature->SetActive(false);
    EXPECT_TRUE(Near(skyAndMiddle("3.png").first, {0, 255, 0}));
    s.feature->SetActive(true);
    EXPECT_TRUE(Near(skyAndMiddle("4.png").first, {255, 0, 255})); // a new image of the green sky
    s.feature->reuseImage = false;
    s.camera->backgroundColor = {0, 0, 1, 1};
    EXPECT_TRUE(Near(skyAndMiddle("5.png").first, {255, 255, 0})); // not reused: follows the world
    Application::SetContentRoots({});
    ForwardRendererData::Current().ResetForTests();
}

// A window's veil (the first thing the canvases draw: a plain image over the whole screen) is
// blended into the passes' image as it is shown, as the quad would have blended it; anything less
// than the whole screen stays a quad of its own.
TEST_F(OffScreenGL, AWindowsVeilOverThePassesImageLooksAsItsQuadWould) {
    InvertScene s = MakeInvertScene(h.dataDir());
    s.feature->reuseImage = true;
    auto* veilObj = GameObject::Create("Veil", s.panel->transform()->parent());
    veilObj->transform()->SetSiblingIndex(0); // drawn before the panel
    auto* rect = veilObj->AddComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    auto* veil = veilObj->AddComponent<Image>();
    veil->color = {0, 0, 0, 0.6f};
    h.Frame();
    const int w = window->drawableWidth(), hh = window->drawableHeight();
    PassShooter shooter(h.dataDir(), w, hh);
    ASSERT_TRUE(shooter.Init());
    const glm::ivec3 veiled{0, 102, 102}; // the inverted sky (0, 255, 255) under 60 % black
    for (const char* shot : {"made.png", "held.png"}) {
        const Picture p = shooter.Shot(shot);
        EXPECT_TRUE(Near(p.At(10, 10), veiled, 2)) << shot;
        EXPECT_TRUE(Near(p.At(w / 2, hh / 2), {0, 0, 255}, 2)) << shot; // the panel over it, unveiled
    }
    rect->sizeDelta = {-100, -100}; // 50 px short of each edge: a quad
    const Picture p = shooter.Shot("inset.png");
    EXPECT_TRUE(Near(p.At(2, 2), {0, 255, 255}, 2));
    EXPECT_TRUE(Near(p.At(w / 4, hh / 4), veiled, 2));
    Application::SetContentRoots({});
    ForwardRendererData::Current().ResetForTests();
}

// A sprite mask whose picture's alpha falls from left to right shows a masked sprite only where
// the alpha is above the cut-off: raising the cut-off shrinks the shown part (a progress fill).
TEST_F(OffScreenGL, SpriteMaskCutsMaskedSpritesByAlpha) {
    const auto root = h.dataDir() / "content";
    std::filesystem::create_directories(root / "Assets");
    std::vector<unsigned char> px(64 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 64; ++x) {
            unsigned char* p = &px[static_cast<size_t>((y * 64 + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<unsigned char>(255 - x * 4); // 255 at the left, ~0 at the right
        }
    stbi_write_png((root / "Assets/ramp.png").string().c_str(), 64, 4, 4, px.data(), 64 * 4);
    Application::SetContentRoots({root});
    auto* camObj = GameObject::Create("Camera");
    camObj->SetTag("MainCamera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    cam->backgroundColor = {0, 0, 0, 1};
    camObj->transform()->SetPosition({0, 0, -10});
    auto* fill = GameObject::Create("Fill");
    auto* sprite = fill->AddComponent<SpriteRenderer>();
    sprite->size = {20, 20};
    sprite->color = {0, 1, 0, 1};
    sprite->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    auto* maskObj = GameObject::Create("Mask");
    auto* mask = maskObj->AddComponent<SpriteMask>();
    mask->sprite = "Assets/ramp.png";
    mask->size = {5.625f, 10}; // the whole view (aspect 9:16, height 10)
    h.Frame();
    gl::GLRenderer r;
    ASSERT_TRUE(r.Init());
    gl::SceneRenderer scene(r);
    const int w = window->drawableWidth(), hh = window->drawableHeight();
    auto greenShare = [&](float cutoff) {
        mask->alphaCutoff = cutoff;
        scene.Render(w, hh);
        const std::string path = (h.dataDir() / "mask.png").string();
        r.Screenshot(path, w, hh);
        Picture im = Read(path);
        int green = 0;
        for (int x = 0; x < w; ++x) green += im.At(x, hh / 2).y > 128;
        return static_cast<float>(green) / static_cast<float>(w);
    };
    EXPECT_NEAR(greenShare(0.25f), 0.75f, 0.05f);
    EXPECT_NEAR(greenShare(0.75f), 0.25f, 0.05f);
    Application::SetContentRoots({});
}

// The one program a first frame draws every shade with shows what the shades' own programs show,
// pixel for pixel: plain and pictured panels, outlined and plain text, a masked world sprite.
TEST_F(OffScreenGL, TheStandInQuadProgramDrawsAsTheShadesOwnDo) {
    std::vector<unsigned char> px(16 * 8 * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(i * 37 % 256);
    const std::string picture = (h.dataDir() / "noise.png").string();
    stbi_write_png(picture.c_str(), 16, 8, 4, px.data(), 16 * 4);
    const int w = window->drawableWidth(), hh = window->drawableHeight();
    auto shot = [&](bool standIn, const char* name) {
        gl::GLRenderer r;
        EXPECT_TRUE(r.Init());
        if (standIn) r.DrawQuadsWithOneProgramUntilWarm();
        const GLuint t = r.LoadTexture(picture);
        r.BeginFrame(w, hh, {0.2f, 0.3f, 0.4f, 1});
        r.SetCamera(gl::GLRenderer::LookAt({0, 0, -5}, {0, 0, 0}), gl::GLRenderer::Perspective(60, 0.5625f, 0.3f, 50));
        r.DrawWorldMask(glm::scale(glm::mat4(1), glm::vec3(2)), t, 0.5f);
        r.SetMaskTest(1);
        r.DrawWorldQuad(glm::scale(glm::mat4(1), glm::vec3(3)), {0, 1, 0, 0.8f});
        r.SetMaskTest(0);
        r.DrawScreenRect({100, 200, 500, 300}, {1, 0.5f, 0, 0.7f});
        r.DrawScreenRect({300, 400, 600, 500}, {1, 1, 1, 0.9f}, t);
        r.DrawScreenText("Ag 12", {150, 1400}, 120, Color::White(), gl::TextAlign::Left, Color::Black());
        r.DrawScreenText("plain", {150, 1100}, 48, {0.1f, 0.2f, 0.9f, 1});
        r.EndFrame();
        const std::string path = (h.dataDir() / name).string();
        EXPECT_TRUE(r.Screenshot(path, w, hh));
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string own = shot(false, "own.png"), standIn = shot(true, "stand-in.png");
    EXPECT_FALSE(own.empty());
    EXPECT_EQ(own, standIn);
}

// An outlined label is one pass over the shared quad buffer: the glyphs of both sizes in one draw,
// each panel in one (a panel and its text have programs of their own), in the order given (a panel
// drawn after the text covers it); the outline is as wide as asked at any size and nothing of it
// strays further (the old offset copies smeared).
TEST_F(OffScreenGL, OutlinedTextIsOneDrawInOrderWithCrispOutline) {
    gl::GLRenderer r;
    ASSERT_TRUE(r.Init());
    const int w = window->drawableWidth(), hh = window->drawableHeight();
    r.BeginFrame(w, hh, Color::Black());
    const glm::ivec4 v = r.viewport();
    const float k = static_cast<float>(v.z) / gl::GLRenderer::kRefWidth; // screen pixels per reference pixel
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    r.DrawScreenRect({0, 0, gl::GLRenderer::kRefWidth, gl::GLRenderer::kRefHeight}, red);
    for (float size : {400.0f, 60.0f})
        r.DrawScreenText("I", {540, size > 100 ? 900.0f : 300.0f}, size, Color::White(), gl::TextAlign::Center,
                         Color::Black());
    r.DrawScreenRect({500, 1100, 80, 50}, blue);
    r.EndFrame();
    EXPECT_EQ(r.drawCalls(), 3);
    const std::string path = (h.dataDir() / "outlined.png").string();
    ASSERT_TRUE(r.Screenshot(path, w, hh));
    const Picture im = Read(path);
    const auto at = [&](float rx, float ry) {
        return im.At(v.x + static_cast<int>(rx * k), hh - 1 - (v.y + static_cast<int>(ry * k)));
    };
    EXPECT_TRUE(Near(at(540, 1125), {0, 0, 255})); // the later panel over the stem
    // Along a row through each stem: white fill, then the outline, then the red panel again.
    for (auto [size, y] : {std::pair{400.0f, 1000.0f}, std::pair{60.0f, 320.0f}}) {
        SCOPED_TRACE(size);
        const int row = hh - 1 - (v.y + static_cast<int>(y * k));
        int x = v.x + static_cast<int>(540 * k);
        ASSERT_GT(im.At(x, row).x + im.At(x, row).y + im.At(x, row).z, 600) << "no white fill";
        while (x < w - 1 && im.At(x, row).z > 128) ++x; // past the fill
        int dark = 0;
        while (x < w - 1 && im.At(x, row).x < 160) ++x, ++dark; // the outline (not red), then one smoothed pixel
        const float outline = std::max(0.06f * size, 1.5f) * k;
        EXPECT_NEAR(static_cast<float>(dark), outline, std::max(2.0f, outline * 0.35f));
        for (int i = x + 1; i < std::min(w, x + 40); ++i) EXPECT_TRUE(Near(im.At(i, row), {255, 0, 0})) << "at " << i;
    }
}

// Glyphs first met between two draws of a frame, or in a later frame, show in whichever of the
// atlas's textures the next draw reads: each frame matches a renderer that knew every glyph before.
TEST_F(OffScreenGL, GlyphsMetBetweenDrawsShowAsGlyphsMadeBefore) {
    const int w = window->drawableWidth(), hh = window->drawableHeight();
    // Fifteen glyphs a string; four strings fill more than one row of the atlas.
    const std::vector<std::string> all = {"ABCDEFGHIJKLMNO", "PQRSTUVWXYZabcd", "efghijklmnopqrs", "tuvwxyz01234567"};
    // One list per frame, one draw per string.
    const std::vector<std::vector<std::string>> frames = {
        {all[0], all[1]}, {all[0], all[2], all[3]}, {all[1], all[2], all[3]}, all};
    const auto draw = [&](gl::GLRenderer& r, const std::vector<std::string>& flushes, const std::string& path) {
        r.BeginFrame(w, hh, Color::Black());
        float y = 1700;
        for (const std::string& text : flushes) {
            r.DrawScreenText(text, {540, y}, 80, Color::White(), gl::TextAlign::Center, Color{1, 0, 0, 1});
            r.Flush();
            y -= 250;
        }
        r.EndFrame();
        return r.Screenshot(path, w, hh);
    };
    gl::GLRenderer fresh, known;
    ASSERT_TRUE(fresh.Init());
    ASSERT_TRUE(known.Init());
    ASSERT_TRUE(draw(known, all, (h.dataDir() / "known.png").string()));
    for (size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE(f);
        const std::string a = (h.dataDir() / "a.png").string(), b = (h.dataDir() / "b.png").string();
        ASSERT_TRUE(draw(fresh, frames[f], a));
        ASSERT_TRUE(draw(known, frames[f], b));
        const Picture pa = Read(a), pb = Read(b);
        int lit = 0, off = 0;
        for (int y = 0; y < hh; ++y)
            for (int x = 0; x < w; ++x) {
                lit += pb.At(x, y).x > 128;
                off += !Near(pa.At(x, y), pb.At(x, y), 8);
            }
        EXPECT_GT(lit, 500);
        EXPECT_EQ(off, 0);
    }
}

// Pictures read ahead on the worker arrive as the same textures a direct load makes.
TEST_F(OffScreenGL, PrefetchedPicturesLoadAsTextures) {
    std::vector<unsigned char> px(8 * 4 * 4, 200);
    const std::string file = (h.dataDir() / "pic.png").string();
    stbi_write_png(file.c_str(), 8, 4, 4, px.data(), 8 * 4);
    gl::GLRenderer r;
    ASSERT_TRUE(r.Init());
    r.PrefetchTextures({file, (h.dataDir() / "missing.png").string()});
    int sent = 0;
    for (int i = 0; i < 400 && sent < 2; ++i) {
        sent += r.UploadPrefetchedTextures(2);
        if (sent < 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(sent, 2);
    const GLuint t = r.LoadTexture(file);
    EXPECT_NE(t, 0u);
    EXPECT_EQ(r.LoadTexture(file), t);
    EXPECT_EQ(r.TextureSize(t), glm::vec2(8, 4));
    EXPECT_EQ(r.LoadTexture((h.dataDir() / "missing.png").string()), 0u);
}
