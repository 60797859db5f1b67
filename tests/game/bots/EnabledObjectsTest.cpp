#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextMesh.h"
#include "game/bots/EnabledObjects.h"
#include "support/GameHarness.h"

using engine::GameObject;

namespace {
GameObject* WithText(const char* name) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<engine::TextMesh>();
    return go;
}
} // namespace

// The answer follows the object store's order through parent changes (kept without gathering again)
// and through a free that moves a listed object to another slot (gathered again).
TEST(EnabledObjects, FollowsTheStoreOrderThroughParentChangesAndFrees) {
    poptown::test::GameHarness game;
    EnabledObjects objects{&engine::TextMesh::StaticTypeInfo()};
    GameObject* plain = GameObject::Create("plain");
    GameObject* a = WithText("a");
    GameObject* b = WithText("b");
    GameObject* c = WithText("c");
    EXPECT_EQ(objects.Get(), (std::vector<GameObject*>{a, b, c}));
    const uint64_t first = objects.gathering();

    b->transform()->SetParent(a->transform(), true);
    c->transform()->SetParent(plain->transform(), true);
    c->transform()->SetParent(nullptr, true);
    EXPECT_EQ(objects.Get(), (std::vector<GameObject*>{a, b, c}));
    EXPECT_EQ(objects.gathering(), first) << "the same objects in the same slots";

    GameObject::DestroyImmediate(plain); // the last object, c, takes its slot, ahead of a
    EXPECT_EQ(objects.Get(), (std::vector<GameObject*>{c, a, b}));
    EXPECT_GT(objects.gathering(), first);

    b->GetComponent<engine::TextMesh>()->SetEnabled(false);
    EXPECT_EQ(objects.Get(), (std::vector<GameObject*>{c, a}));
    b->GetComponent<engine::TextMesh>()->SetEnabled(true);
    EXPECT_EQ(objects.Get(), (std::vector<GameObject*>{c, a, b}));

    // Another type's list changing and coming back leaves these lists as they were: no gathering.
    EnabledObjects images{&engine::Image::StaticTypeInfo()};
    GameObject* picture = GameObject::Create("picture");
    auto* image = picture->AddComponent<engine::Image>();
    images.Get();
    const uint64_t before = objects.gathering();
    image->SetEnabled(false);
    image->SetEnabled(true);
    EXPECT_EQ(objects.Get(), (std::vector<GameObject*>{c, a, b}));
    EXPECT_EQ(objects.gathering(), before);
}
