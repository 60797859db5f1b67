#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "support/GameHarness.h"

using namespace engine;

namespace {
// A base screen with a full-screen button, and a window above it: a background that covers the
// middle band and a button in its centre.
class ButtonHitTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = MakeCanvas("Base", 0);
        baseButton = MakeButton(base, "Play", {0, 0}, {1, 1}, {0, 0}, "base");
        window = MakeCanvas("Window", 10);
        auto* bg = Widget(window, "Background", {0, 0.25f}, {1, 0.75f}, {0, 0});
        bg->AddComponent<Image>();
        windowButton = MakeButton(window, "Close", {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 120}, "window");
        GameObject* label = Widget(windowButton->gameObject(), "Label", {0, 0}, {1, 1}, {0, 0});
        label->AddComponent<Text>()->text = "Close";
    }
    GameObject* MakeCanvas(const char* name, int order) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>()->sortingOrder = order;
        return go;
    }
    GameObject* Widget(GameObject* parent, const char* name, glm::vec2 amin, glm::vec2 amax, glm::vec2 size) {
        GameObject* go = GameObject::Create(name, parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = amin;
        rt->anchorMax = amax;
        rt->sizeDelta = size;
        return go;
    }
    Button* MakeButton(GameObject* parent, const char* name, glm::vec2 amin, glm::vec2 amax, glm::vec2 size, std::string tag) {
        GameObject* go = Widget(parent, name, amin, amax, size);
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        b->onClick.Add([this, tag] { clicks += tag + ";"; });
        return b;
    }
    std::string ClickAt(float x, float y) {
        clicks.clear();
        UIEventSystem::Click({x, y});
        return clicks;
    }

    poptown::test::GameHarness game;
    GameObject *base, *window;
    Button *baseButton, *windowButton;
    std::string clicks;
};
} // namespace

TEST_F(ButtonHitTest, TheTopCanvasTakesTheTouchAndItsBackgroundSwallowsIt) {
    EXPECT_EQ(ClickAt(540, 960), "window;"); // on the window's button (through its label)
    EXPECT_EQ(ClickAt(100, 700), "");        // on the window's background: nothing underneath hears it
    EXPECT_EQ(ClickAt(540, 1800), "base;");  // above the window
}

TEST_F(ButtonHitTest, InactiveWindowsAndDisabledPartsTakeNoTouches) {
    window->SetActive(false);
    EXPECT_EQ(ClickAt(540, 960), "base;");
    window->SetActive(true);
    window->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(ClickAt(540, 960), "base;");
    window->GetComponent<Canvas>()->SetEnabled(true);
    for (auto* img : window->GetComponentsInChildren<Image>()) img->raycastTarget = false;
    window->transform()->Find("Close/Label")->gameObject()->GetComponent<Text>()->raycastTarget = false;
    EXPECT_EQ(ClickAt(540, 960), "base;"); // nothing of the window is a touch target now
}

TEST_F(ButtonHitTest, SortingOrderDecidesWhichCanvasIsOnTop) {
    base->GetComponent<Canvas>()->sortingOrder = 20;
    EXPECT_EQ(ClickAt(540, 960), "base;");
    // A nested canvas that overrides sorting draws (and takes touches) by its own order.
    GameObject* popup = Widget(base, "Popup", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200});
    auto* nested = popup->AddComponent<Canvas>();
    nested->overrideSorting = true;
    nested->sortingOrder = 5;
    popup->AddComponent<Image>();
    EXPECT_EQ(ClickAt(540, 960), "base;"); // 20 above 10 above 5
    nested->sortingOrder = 30;
    EXPECT_EQ(ClickAt(540, 960), ""); // the popup swallows it
    ASSERT_EQ(Canvas::Layers().size(), 3u);
    EXPECT_EQ(Canvas::Layers().back(), nested);
}

TEST_F(ButtonHitTest, NonInteractableButtonsSwallowAndReleasingElsewhereCancels) {
    windowButton->interactable = false;
    EXPECT_EQ(ClickAt(540, 960), "");
    windowButton->interactable = true;
    clicks.clear();
    UIEventSystem::PointerDown({540, 960});
    UIEventSystem::PointerUp({540, 1800}); // let go over another button
    EXPECT_EQ(clicks, "");
    windowButton->SetEnabled(false); // a disabled button passes the touch to what holds it: nothing here
    EXPECT_EQ(ClickAt(540, 960), "");
}

TEST_F(ButtonHitTest, LaterSiblingsDrawAndTakeTouchesAboveEarlierOnes) {
    Button* second = MakeButton(window, "Over", {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 120}, "over");
    (void)second;
    EXPECT_EQ(ClickAt(540, 960), "over;");
    std::vector<Graphic*> order = window->GetComponent<Canvas>()->GraphicsInDrawOrder();
    ASSERT_EQ(order.size(), 4u); // background, close, its label, over
    EXPECT_EQ(order.back()->gameObject()->name(), "Over");
}

TEST_F(ButtonHitTest, ASliderUnderTheTouchFollowsTheDrag) {
    GameObject* go = Widget(window, "Music", {0.5f, 0.5f}, {0.5f, 0.5f}, {800, 60}); // x 140..940 at y 960
    go->transform()->SetAsLastSibling();
    GameObject* knob = Widget(go, "Knob", {0, 0}, {0, 1}, {60, 0});
    knob->AddComponent<Image>();
    auto* s = go->AddComponent<Slider>();
    s->handleRect = knob->GetComponent<RectTransform>();
    go->AddComponent<Image>();
    UIEventSystem::PointerDown({540, 960}); // halfway
    EXPECT_NEAR(s->value(), 0.5f, 1e-5);
    UIEventSystem::PointerMove({940, 1500}); // dragging off the slider keeps control of it
    EXPECT_NEAR(s->value(), 1.0f, 1e-5);
    UIEventSystem::PointerUp({340, 1500});
    EXPECT_NEAR(s->value(), 0.25f, 1e-5);
    UIEventSystem::PointerMove({940, 960}); // released: moves do nothing
    EXPECT_NEAR(s->value(), 0.25f, 1e-5);
    EXPECT_EQ(clicks, ""); // the window's button under it heard nothing
}

// A turned widget takes touches on its turned rectangle, and its picture is placed turned the same
// way (the renderer draws with ScreenTurn); a turned parent turns its children with it.
TEST(TurnedWidget, HitTestingAndDrawingFollowTheRotation) {
    poptown::test::GameHarness game;
    GameObject* root = GameObject::Create("Screen");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    GameObject* bar = GameObject::Create("Bar", root->transform());
    auto* rt = bar->AddComponent<RectTransform>();
    rt->sizeDelta = {400, 40}; // centred on (540, 960)
    auto* image = bar->AddComponent<Image>();
    const glm::vec2 along{540 + 150, 960}, across{540, 960 + 150};
    EXPECT_TRUE(image->ContainsScreenPoint(along));
    EXPECT_FALSE(image->ContainsScreenPoint(across));
    rt->rotation = 90; // now upright
    EXPECT_FALSE(image->ContainsScreenPoint(along));
    EXPECT_TRUE(image->ContainsScreenPoint(across));
    EXPECT_EQ(UIEventSystem::Raycast(across), image);
    // The drawn corner (bottom-right of the layout rectangle) lands a quarter turn on.
    const glm::vec4 corner = rt->ScreenTurn() * glm::vec4(740, 940, 0, 1);
    EXPECT_NEAR(corner.x, 560, 1e-3);
    EXPECT_NEAR(corner.y, 1160, 1e-3);
    // A child turned with its parent: a square button about the bar's pivot.
    GameObject* knob = GameObject::Create("Knob", bar->transform());
    auto* krt = knob->AddComponent<RectTransform>();
    krt->anchoredPosition = {150, 0};
    krt->sizeDelta = {40, 40};
    auto* kimage = knob->AddComponent<Image>();
    EXPECT_TRUE(kimage->ContainsScreenPoint(across));
    EXPECT_FALSE(kimage->ContainsScreenPoint(along));
}

// The touch target is the first of all the targets under the point, everywhere on the screen, over
// windows with hidden, disabled and untouchable parts, a nested layer and two pictures on one object.
TEST_F(ButtonHitTest, TheTouchTargetIsTheTopmostOfAllTargetsUnderThePoint) {
    GameObject* popup = Widget(base, "Popup", {0.2f, 0.6f}, {0.8f, 0.9f}, {0, 0});
    auto* nested = popup->AddComponent<Canvas>();
    nested->overrideSorting = true;
    nested->sortingOrder = 15;
    popup->AddComponent<Image>();
    Widget(popup, "Caption", {0, 0}, {1, 0.5f}, {0, 0})->AddComponent<Text>()->text = "Hi";
    GameObject* hidden = Widget(window, "Hidden", {0, 0}, {1, 1}, {0, 0});
    hidden->AddComponent<Image>();
    hidden->SetActive(false);
    GameObject* off = Widget(window, "Off", {0.1f, 0.3f}, {0.4f, 0.5f}, {0, 0});
    off->AddComponent<Image>()->SetEnabled(false);
    GameObject* glass = Widget(window, "Glass", {0.6f, 0.3f}, {0.9f, 0.5f}, {0, 0});
    glass->AddComponent<Image>()->raycastTarget = false;
    GameObject* both = Widget(window, "Both", {0.3f, 0.55f}, {0.7f, 0.7f}, {0, 0});
    both->AddComponent<Image>();
    both->AddComponent<Image>();
    int hits = 0;
    for (float x = 10; x < 1080; x += 67)
        for (float y = 10; y < 1920; y += 71) {
            const std::vector<Graphic*> all = UIEventSystem::RaycastAll({x, y});
            Graphic* top = UIEventSystem::Raycast({x, y});
            EXPECT_EQ(top, all.empty() ? nullptr : all.front()) << x << "," << y;
            hits += top != nullptr;
        }
    EXPECT_GT(hits, 100);
}
