#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/app/EngineState.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/ui/SpriteRenderer.h"
#include "support/GameHarness.h"

using namespace engine;

namespace {
template <class T>
std::vector<const T*> Listed() {
    return {RenderList<T>::items().begin(), RenderList<T>::items().end()};
}
} // namespace

TEST(RenderListTest, MembershipFollowsEnableActiveAndDestroy) {
    poptown::test::GameHarness game;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform());
    auto* mesh = child->AddComponent<MeshRenderer>();
    EXPECT_EQ(Listed<MeshRenderer>(), std::vector<const MeshRenderer*>{mesh});

    mesh->SetEnabled(false);
    EXPECT_TRUE(Listed<MeshRenderer>().empty());
    mesh->SetEnabled(true);
    parent->SetActive(false); // leaves with its parent's activity
    EXPECT_TRUE(Listed<MeshRenderer>().empty());
    parent->SetActive(true);
    EXPECT_EQ(Listed<MeshRenderer>().size(), 1u);

    // Added to an inactive object: not listed until it shows.
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    auto* sprite = hidden->AddComponent<SpriteRenderer>();
    EXPECT_TRUE(Listed<SpriteRenderer>().empty());
    hidden->SetActive(true);
    EXPECT_EQ(Listed<SpriteRenderer>(), std::vector<const SpriteRenderer*>{sprite});

    // A queued destroy keeps it to the end of the frame, as the object itself stays.
    Object::Destroy(parent);
    EXPECT_EQ(Listed<MeshRenderer>().size(), 1u);
    game.Frame();
    EXPECT_TRUE(Listed<MeshRenderer>().empty());
    Object::DestroyImmediate(sprite);
    EXPECT_TRUE(Listed<SpriteRenderer>().empty());
}

TEST(RenderListTest, DrawOrderIsTheOrderObjectsWereMadeWhateverTheEnableOrder) {
    poptown::test::GameHarness game;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->SetActive(false);
    auto* aFirst = a->AddComponent<ParticleSystem>();
    auto* bOnly = b->AddComponent<ParticleSystem>();
    auto* aLater = a->AddComponent<ParticleSystem>(); // made after b's, on the earlier object
    a->SetActive(true);                               // a's join after b's
    EXPECT_EQ(Listed<ParticleSystem>(), (std::vector<const ParticleSystem*>{aFirst, aLater, bOnly}));
}

TEST(RenderListTest, TheEngineResetEmptiesTheLists) {
    {
        poptown::test::GameHarness game;
        GameObject::Create("Box")->AddComponent<MeshRenderer>();
        ASSERT_EQ(Listed<MeshRenderer>().size(), 1u);
    }
    EXPECT_TRUE(Listed<MeshRenderer>().empty());
    EngineState::ResetForTests();
    EXPECT_TRUE(Listed<MeshRenderer>().empty());
}

// Many objects going on and off in any order, being destroyed, and new ones made: the list always
// holds the enabled ones in the order they were made, through gaps, rejoins and closed gaps.
TEST(RenderListTest, ManyJoinsAndLeavesKeepTheListExact) {
    poptown::test::GameHarness game;
    std::vector<Ref<GameObject>> objects;
    std::vector<MeshRenderer*> meshes;
    auto make = [&] {
        objects.emplace_back(GameObject::Create("Box"));
        meshes.push_back(objects.back()->AddComponent<MeshRenderer>());
    };
    for (int i = 0; i < 200; ++i) make();
    std::mt19937 random(7);
    for (int step = 0; step < 3000; ++step) {
        const size_t i = random() % objects.size();
        const unsigned what = random() % 8;
        GameObject* go = objects[i].get();
        if (what == 1) make();
        if (!go) continue;
        if (what == 0) Object::DestroyImmediate(go);
        else if (what < 5) go->SetActive(!go->activeSelf());
        else meshes[i]->SetEnabled(!meshes[i]->enabled());
        if (step % 97 != 0) continue;
        std::vector<const MeshRenderer*> expected;
        for (size_t k = 0; k < objects.size(); ++k)
            if (objects[k] && meshes[k]->isActiveAndEnabled()) expected.push_back(meshes[k]);
        ASSERT_EQ(Listed<MeshRenderer>(), expected) << "step " << step;
    }
}
