#include <gtest/gtest.h>

#include "engine/app/EngineRegistration.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/GameHarness.h"

using namespace engine;

TEST(RenderDataTest, WidgetsAndMaterialsLoadFromPrefabJson) {
    poptown::test::GameHarness game;
    RegisterEngineComponents();
    const auto json = nlohmann::json::parse(R"({
      "name": "Root",
      "children": [
        {"name": "Road", "components": [{"type": "MeshRenderer", "mesh": "Plane",
           "material": {"color": "#ff8800", "mainTexture": "Assets/PackResources/Texture/road.png", "tiling": [1, -3.84],
                        "vectors": {"_offset": [0, 2, 0, 0]}}}]},
        {"name": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 7}],
         "children": [{"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.1], "sizeDelta": [0, 0]},
                                                     {"type": "Image", "fillAmount": 0.5}]}]}]})");
    GameObject* root = PrefabLoader::Build(json, nullptr, "test.prefab");
    ASSERT_NE(root, nullptr);
    auto* mr = root->transform()->Find("Road")->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    EXPECT_EQ(mr->mesh, PrimitiveType::Plane);
    EXPECT_EQ(mr->material.color, (Color{1, 136.0f / 255, 0, 1}));
    EXPECT_EQ(mr->material.mainTextureScale, glm::vec2(1, -3.84f));
    EXPECT_EQ(mr->material.GetVector("_offset"), glm::vec4(0, 2, 0, 0));
    auto* canvas = root->transform()->Find("UI")->gameObject()->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 7);
    auto graphics = canvas->GraphicsInDrawOrder();
    ASSERT_EQ(graphics.size(), 1u);
    EXPECT_EQ(graphics[0]->worldRect(), (Rect{0, 0, 1080, 192}));
    EXPECT_FLOAT_EQ(static_cast<Image*>(graphics[0])->fillAmount, 0.5f);
    EXPECT_EQ(game.log().Count(LogLevel::Error) + game.log().Count(LogLevel::Warning), 0u);
}
