#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/GameHarness.h"

using namespace engine;

// Touches from any source press screen buttons: down and up over the button is one click.
TEST(UIInput, TouchesPressButtons) {
    poptown::test::GameHarness h;
    auto* canvasObj = GameObject::Create("Canvas");
    canvasObj->AddComponent<RectTransform>();
    canvasObj->AddComponent<Canvas>();
    auto* buttonObj = GameObject::Create("Button", canvasObj->transform());
    auto* rt = buttonObj->AddComponent<RectTransform>();
    rt->sizeDelta = {400, 200}; // centred: x 340..740, y 860..1060
    buttonObj->AddComponent<Image>();
    auto* button = buttonObj->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    h.Frame();

    h.touch().Tap({540, 960});
    h.Frame(3);
    EXPECT_EQ(clicks, 1);
    // Dragged off the button before lifting: no click.
    h.touch().Down({540, 960});
    h.Frame();
    h.touch().Move({100, 100});
    h.Frame();
    h.touch().Up({100, 100});
    h.Frame(2);
    EXPECT_EQ(clicks, 1);
    // Outside: nothing.
    h.touch().Tap({50, 1800});
    h.Frame(3);
    EXPECT_EQ(clicks, 1);
}
