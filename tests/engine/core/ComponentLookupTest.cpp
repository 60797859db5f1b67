#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/Reflect.h"
#include "support/GameHarness.h"

using namespace engine;

namespace {
class Hazard : public Behaviour {
public:
    POPTOWN_COMPONENT(Hazard, Behaviour)
};
class Spike : public Hazard { // reflected below its reflected base
public:
    POPTOWN_COMPONENT(Spike, Hazard)
};
class Plain : public Spike {}; // no type info of its own: found by its C++ type
struct Counter : Behaviour {
    int updates = 0;
    void Update() override { ++updates; }
};
} // namespace

// Lookups by type info find subtypes and skip other types; a class without its own type info is
// still found as what it is.
TEST(ComponentLookup, TypeInfoFindsSubtypesAndUnreflectedClassesFallBack) {
    poptown::test::GameHarness h;
    GameObject* go = GameObject::Create("Thing");
    auto* counter = go->AddComponent<Counter>();
    auto* plain = go->AddComponent<Plain>();
    EXPECT_EQ(go->GetComponent<Hazard>(), plain);
    EXPECT_EQ(go->GetComponent<Spike>(), plain);
    EXPECT_EQ(go->GetComponent<Plain>(), plain);
    EXPECT_EQ(go->GetComponent<Counter>(), counter);
    EXPECT_EQ(go->GetComponents<Behaviour>().size(), 2u);
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<Hazard>();
    EXPECT_EQ(other->GetComponent<Spike>(), nullptr);
}

// The enabled list of a type follows enabling, switching objects off and destruction.
TEST(ComponentLookup, EnabledListsFollowEnableDisableAndDestroy) {
    poptown::test::GameHarness h;
    auto& rt = Runtime::Get();
    GameObject* a = GameObject::Create("A");
    auto* spike = a->AddComponent<Spike>();
    const auto& hazards = rt.Enabled(Hazard::StaticTypeInfo()); // tracking starts with what exists
    EXPECT_EQ(hazards, std::vector<Behaviour*>{spike});
    GameObject* b = GameObject::Create("B");
    auto* hazard = b->AddComponent<Hazard>();
    EXPECT_EQ(hazards.size(), 2u);
    EXPECT_EQ(rt.Enabled(Spike::StaticTypeInfo()), std::vector<Behaviour*>{spike});
    spike->SetEnabled(false);
    EXPECT_EQ(hazards, std::vector<Behaviour*>{hazard});
    spike->SetEnabled(true);
    b->SetActive(false);
    EXPECT_EQ(hazards, std::vector<Behaviour*>{spike});
    Object::Destroy(a);
    h.Frame();
    EXPECT_TRUE(hazards.empty());
    EXPECT_TRUE(rt.Enabled(Spike::StaticTypeInfo()).empty());
}

// A behaviour that keeps the default Update leaves the pass; an overriding one is called every frame.
TEST(ComponentLookup, FramePassesCallOnlyOverridingBehaviours) {
    poptown::test::GameHarness h;
    GameObject* go = GameObject::Create("Thing");
    auto* counter = go->AddComponent<Counter>();
    go->AddComponent<Hazard>();
    for (int i = 0; i < 3; ++i) h.Frame();
    EXPECT_EQ(counter->updates, 3);
}
