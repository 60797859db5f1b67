/*
 * Checks the data a renderer draws from, in two steps that do not depend on each other. The first
 * test builds a small object tree from prefab JSON and reads back the material, canvas and image
 * fields, along with the rectangle they lead to. The second gives an image a rectangle and a
 * picture size and checks the pieces it is cut into, each with its place on screen and its part of
 * the picture.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
    // Registration comes before the build, which has to turn type names such as "MeshRenderer"
    // into components.
    RegisterEngineComponents();
    const auto json = nlohmann::json::parse(R"({
      "name": "Root",
      "children": [
        {"name": "Road", "components": [{"type": "MeshRenderer", "mesh": "Plane",
           "material": {"color": "#ff8800", "mainTexture": "Assets/PackResources/Texture/road.png", "tiling": [1, -3.84],
                        "vectors": {"_offset": [0, 2, 0, 0]}}}]},
        {"name": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 7}],
         "children": [{"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.1], "sizeDelta": [0, 0]},
                                                     {"type": "Image", "fillAmount": 0.5, "m_Type": "Sliced", "border": [40, 40, 40, 40]}]}]}]})");
    GameObject* root = PrefabLoader::Build(json, nullptr, "test.prefab");
    ASSERT_NE(root, nullptr);
    auto* mr = root->transform()->Find("Road")->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    EXPECT_EQ(mr->mesh, PrimitiveType::Plane);
    // Hex 88 is 136, hence 136 / 255 for green; a colour written without alpha digits is opaque.
    EXPECT_EQ(mr->material.color, (Color{1, 136.0f / 255, 0, 1}));
    EXPECT_EQ(mr->material.mainTextureScale, glm::vec2(1, -3.84f));
    EXPECT_EQ(mr->material.GetVector("_offset"), glm::vec4(0, 2, 0, 0));
    auto* canvas = root->transform()->Find("UI")->gameObject()->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 7);
    auto graphics = canvas->GraphicsInDrawOrder();
    ASSERT_EQ(graphics.size(), 1u);
    // The bar spans the full width and the lowest tenth of the 1920 pixels, with nothing added by
    // its size.
    EXPECT_EQ(graphics[0]->worldRect(), (Rect{0, 0, 1080, 192}));
    EXPECT_FLOAT_EQ(static_cast<Image*>(graphics[0])->fillAmount, 0.5f);
    // The image's own "type" is written by its serialized name, beside the component's kind.
    EXPECT_EQ(static_cast<Image*>(graphics[0])->type, ImageType::Sliced);
    EXPECT_EQ(static_cast<Image*>(graphics[0])->border, glm::vec4(40));
    EXPECT_EQ(game.log().Count(LogLevel::Error) + game.log().Count(LogLevel::Warning), 0u);
}

// A sliced image keeps its corners' size and stretches the rest; too small a rectangle shrinks the
// borders together; other kinds draw one piece.
TEST(ImagePieces, SlicedCornersKeepTheirSize) {
    // Pieces works from the image's fields and its two arguments, so no game object or harness is
    // needed.
    Image img;
    img.type = ImageType::Sliced;
    img.border = {40, 40, 40, 40};
    // Borders of 40 leave 600 - 80 = 520 by 160 - 80 = 80 for the middle. Each uv holds the low
    // corner, then the high one, as fractions of the 128-pixel picture: the far border begins at
    // 88 / 128.
    auto pieces = img.Pieces({100, 200, 600, 160}, {128, 128});
    ASSERT_EQ(pieces.size(), 9u);
    EXPECT_EQ(pieces[0].rect, (Rect{100, 200, 40, 40}));        // bottom-left corner
    EXPECT_EQ(pieces[0].uv, glm::vec4(0, 0, 40.f / 128, 40.f / 128));
    EXPECT_EQ(pieces[4].rect, (Rect{140, 240, 520, 80}));        // the middle stretches
    EXPECT_EQ(pieces[8].rect, (Rect{660, 320, 40, 40}));         // top-right corner
    EXPECT_EQ(pieces[8].uv, glm::vec4(88.f / 128, 88.f / 128, 1, 1));
    img.pixelsPerUnitMultiplier = 2;
    pieces = img.Pieces({0, 0, 100, 400}, {128, 128});
    // Each axis shrinks by itself: the height of 400 has room for both 80-pixel borders, so three
    // rows remain in two columns.
    EXPECT_EQ(pieces.size(), 6u); // no middle column: the 80-pixel borders met at 50 each
    EXPECT_FLOAT_EQ(pieces[0].rect.width, 50);
    EXPECT_FLOAT_EQ(pieces[0].rect.height, 80);
    // Without a picture (a plain colour) a sliced image is one rectangle.
    EXPECT_EQ(img.Pieces({0, 0, 10, 10}, {0, 0}).size(), 1u);
    Image filled;
    filled.type = ImageType::Filled;
    filled.fillAmount = 0.25f;
    pieces = filled.Pieces({0, 0, 400, 50}, {64, 64});
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].rect, (Rect{0, 0, 100, 50}));
    // The picture is cut at the same quarter as the rectangle, so it is cropped and not squeezed.
    EXPECT_EQ(pieces[0].uv, glm::vec4(0, 0, 0.25f, 1));
}
