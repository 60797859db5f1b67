/*
 * Checks the numbers that widgets compute from anchors, text and slider values, against results
 * stated for a screen 1080 wide and 1920 high whose y grows upwards. The fixture makes a canvas
 * for each test; the tests hang widgets under it and read rectangles, line layouts and slider
 * state at once, without running a frame. World text, the sprite mask and the camera are checked
 * on objects outside the canvas.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "support/GameHarness.h"

using namespace engine;

namespace {
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    // The position places the pivot relative to the anchors, and the size is added to the span
    // between them: with equal anchors it is the whole size, with anchors 0 and 1 a negative size
    // leaves a margin.
    RectTransform* Child(GameObject* parent, glm::vec2 amin, glm::vec2 amax, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
        auto* rt = GameObject::Create("W", parent->transform())->AddComponent<RectTransform>();
        rt->anchorMin = amin;
        rt->anchorMax = amax;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return rt;
    }
    poptown::test::GameHarness game;
    GameObject* canvas;
};
} // namespace

TEST_F(LayoutTest, AnchorsPivotsAndNesting) {
    struct Case {
        glm::vec2 amin, amax, pivot, pos, size;
        Rect expected;
    };
    // Expected rectangles give the bottom-left corner, then width and height. In the top-left case
    // the pivot moves from (0, 1920) to (30, 1890), and a height of 50 below it gives y 1840.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},   // centred
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1040, 1880}},               // stretched with margins
        {{0, 1}, {0, 1}, {0, 1}, {30, -30}, {100, 50}, {30, 1840, 100, 50}},                    // top-left corner
        {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {300, 80}, {780, 0, 300, 80}},                         // bottom-right corner
        {{0, 0.9f}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 1728, 1080, 192}},                   // top band
    };
    for (const Case& c : cases) {
        RectTransform* rt = Child(canvas, c.amin, c.amax, c.pivot, c.pos, c.size);
        Rect r = rt->GetWorldRect();
        EXPECT_NEAR(r.x, c.expected.x, 0.01f);
        EXPECT_NEAR(r.y, c.expected.y, 0.01f);
        EXPECT_NEAR(r.width, c.expected.width, 0.01f);
        EXPECT_NEAR(r.height, c.expected.height, 0.01f);
    }
    // The panel's centre is at 540 + 100 = 640, so it covers x 440 to 840. The inner widget's
    // anchors are fractions of the panel, not of the screen: its left half starts at 440 and is
    // 200 wide.
    RectTransform* panel = Child(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 400});
    RectTransform* inner = Child(panel->gameObject(), {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    EXPECT_EQ(inner->GetWorldRect(), (Rect{440, 760, 200, 400}));
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1}); // scaled about its pivot
    EXPECT_EQ(panel->GetWorldRect(), (Rect{540, 860, 200, 200}));
}

TEST_F(LayoutTest, TextIsMeasuredWithTheRealFonts) {
    auto* t = GameObject::Create("Label", canvas->transform())->AddComponent<Text>();
    t->fontSize = 2048; // DejaVu Sans has 2048 units per em: advances read out in font units
    t->text = " ";
    EXPECT_NEAR(t->preferredWidth(), 651, 0.5f);
    t->fontSize = 40;
    t->text = "\xE4\xBD\xA0\xE5\xA5\xBD"; // two ideographs from Noto CJK, one em each
    EXPECT_NEAR(t->preferredWidth(), 80, 0.01f);
    t->text = "Hello";
    const float w40 = t->preferredWidth();
    t->fontSize = 80;
    EXPECT_NEAR(t->preferredWidth(), 2 * w40, 0.01f);
    EXPECT_GT(w40, 40.0f);
    t->text = "ii";
    const float narrow = t->preferredWidth();
    t->text = "WW";
    EXPECT_GT(t->preferredWidth(), 2 * narrow);
    // The width is that of the widest line, so it must pass that of "Hello" alone. The size goes
    // back to 40 because w40 was measured there.
    t->text = "Hello\nHello world";
    t->fontSize = 40;
    EXPECT_NEAR(t->preferredHeight(), 2 * t->GetFont().LineHeight(40), 0.01f);
    EXPECT_GT(t->preferredWidth(), w40);
}

TEST_F(LayoutTest, TextWrapsInsideItsRectangleAndAligns) {
    auto* t = GameObject::Create("Body", canvas->transform())->AddComponent<Text>();
    auto* rt = t->gameObject()->AddComponent<RectTransform>();
    rt->sizeDelta = {300, 400};
    t->fontSize = 40;
    t->alignment = TextAnchor::MiddleCenter;
    t->text = "the quick brown fox jumps over the lazy dog";
    TextLayout l = t->Layout();
    ASSERT_GT(l.lines.size(), 1u);
    for (auto& line : l.lines) {
        EXPECT_LE(line.width, 300.0f) << line.text;
        EXPECT_NE(line.text.front(), ' ');
        EXPECT_NEAR(line.x, (300 - line.width) / 2, 0.01f);
    }
    EXPECT_NEAR(l.top, (400 - l.height) / 2, 0.01f);
    t->text = "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xBD\xA0\xE5\xA5\xBD"; // 8 ideographs, no spaces
    EXPECT_EQ(t->Layout().lines.size(), 2u); // 7 fit in 300 px at 40 px each
}

TEST_F(LayoutTest, SliderClampsNotifiesOnChangeAndFollowsTheFinger) {
    GameObject* go = GameObject::Create("Volume", canvas->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->sizeDelta = {1000, 40}; // x from 40 to 1040
    auto* s = go->AddComponent<Slider>();
    s->maxValue = 10;
    s->wholeNumbers = true;
    auto* fill = Child(go, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    s->fillRect = fill;
    std::vector<float> heard;
    s->onValueChanged.Add([&](float v) { heard.push_back(v); });
    // 3.4 rounds to 3 and is heard, 3.2 gives the same 3 and stays silent, 42 is clamped to 10:
    // three calls, two notifications.
    s->SetValue(3.4f);
    s->SetValue(3.2f); // still 3
    s->SetValue(42);
    EXPECT_EQ(heard, (std::vector<float>{3, 10}));
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);
    // Only x counts here, as y 20 is far below the slider's 940 to 980. (290 - 40) / 1000 is 0.25,
    // or 2.5 on a range of 0 to 10.
    s->SetFromPoint({290, 20}); // a quarter along
    EXPECT_FLOAT_EQ(s->value(), 3); // 2.5 rounds away from zero
    // The fill shows the rounded value, 3 / 10, and not the finger's 0.25.
    EXPECT_NEAR(fill->anchorMax.x, 0.3f, 1e-5);
}

TEST_F(LayoutTest, WorldWidgetsAndCamera) {
    auto* tm = GameObject::Create("Gate")->AddComponent<TextMesh>();
    tm->text = "+20";
    tm->anchor = TextAnchor::LowerLeft;
    const glm::vec2 size = tm->size();
    EXPECT_NEAR(size.y, tm->GetFont().LineHeight(64) * 0.01f, 1e-4);
    // With its lower-left corner on the object, the text has its origin one text height above it.
    EXPECT_NEAR(tm->origin().y, size.y, 1e-5);
    EXPECT_FLOAT_EQ(tm->origin().x, 0);

    auto* mask = GameObject::Create("Fill")->AddComponent<SpriteMask>();
    mask->SetAlphaCutoff(1.5f);
    EXPECT_FLOAT_EQ(mask->alphaCutoff, 1.0f);
    mask->SetAlphaCutoff(0.25f);
    // The comparison is strict: an alpha equal to the cutoff is not covered.
    EXPECT_TRUE(mask->Covers(0.3f));
    EXPECT_FALSE(mask->Covers(0.25f));

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    camGo->transform()->SetPosition({0, 5, -10});
    ASSERT_EQ(Camera::main(), cam);
    // The camera looks along +z from z -10, so this point lands mid-screen, and the z returned is
    // its distance, 10. ScreenToWorldPoint below takes the same distance as its third number.
    glm::vec3 p = cam->WorldToScreenPoint({0, 5, 0});
    EXPECT_NEAR(p.x, 540, 0.01f);
    EXPECT_NEAR(p.y, 960, 0.01f);
    EXPECT_NEAR(p.z, 10, 1e-4);
    EXPECT_GT(cam->WorldToScreenPoint({1, 6, 0}).x, 540); // right is right, up is up
    EXPECT_GT(cam->WorldToScreenPoint({1, 6, 0}).y, 960);
    const glm::vec3 back = cam->ScreenToWorldPoint({800, 300, 10});
    const glm::vec3 again = cam->WorldToScreenPoint(back);
    EXPECT_NEAR(again.x, 800, 0.01f);
    EXPECT_NEAR(again.y, 300, 0.01f);
    camGo->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}
