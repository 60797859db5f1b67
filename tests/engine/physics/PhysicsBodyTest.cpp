#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <nlohmann/json.hpp>

#include "engine/app/EngineRegistration.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/GameHarness.h"

using namespace engine;

namespace {

// The runner's own gravity: a continuous downward force every fixed step.
class DownForce : public Behaviour {
public:
    float force = 30;
    void FixedUpdate() override { GetComponent<Rigidbody>()->AddForce({0, -force, 0}); }
};

class PhysicsBodyTest : public ::testing::Test {
protected:
    poptown::test::GameHarness game;

    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            game.clock().Advance(0.02);
            Runtime::Get().Frame(0.02);
        }
    }
    // A plate 10 x 1 x 40 whose top is at y = 0.
    BoxCollider* MakePlane() {
        GameObject* go = GameObject::Create("Plate");
        go->SetTag("Plane");
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize({10, 1, 40});
        box->SetCenter({0, -0.5f, 0});
        return box;
    }
    Rigidbody* MakeFaller(glm::vec3 at) {
        GameObject* go = GameObject::Create("Player");
        go->SetTag("Player");
        go->transform()->SetPosition(at);
        go->AddComponent<SphereCollider>()->SetRadius(0.5f);
        auto* rb = go->AddComponent<Rigidbody>();
        go->AddComponent<DownForce>();
        return rb;
    }
};

TEST_F(PhysicsBodyTest, FallingBodyLandsAndRestsOnPlane) {
    MakePlane();
    Rigidbody* rb = MakeFaller({0, 5, 0});
    Steps(10);
    EXPECT_LT(rb->velocity.y, -1.0f); // falling
    Steps(100);
    EXPECT_NEAR(rb->position().y, 0.5f, 1e-3f);
    EXPECT_NEAR(rb->velocity.y, 0.0f, 1e-4f);
    // Resting: it neither sinks nor bounces over many more steps.
    for (int i = 0; i < 50; ++i) {
        Steps(1);
        ASSERT_NEAR(rb->position().y, 0.5f, 1e-3f);
    }
    // Sideways motion on the plate is kept.
    rb->velocity.x = 2;
    Steps(10);
    EXPECT_NEAR(rb->position().x, 0.4f, 1e-3f);
    EXPECT_NEAR(rb->position().y, 0.5f, 1e-3f);
    // A jump leaves the plate it stands on.
    rb->velocity.y = 50;
    Steps(1);
    EXPECT_GT(rb->position().y, 1.4f);
}

TEST_F(PhysicsBodyTest, BodyIsPushedOutOfAWallSideways) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({2, 0, 0});
    wall->AddComponent<BoxCollider>()->SetSize({1, 4, 4});
    GameObject* go = GameObject::Create("Body");
    go->AddComponent<SphereCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->velocity = {5, 0, 0};
    Steps(30);
    EXPECT_NEAR(rb->position().x, 1.0f, 1e-3f); // wall face at x = 1.5, radius 0.5
    EXPECT_NEAR(rb->velocity.x, 0.0f, 1e-4f);
}

TEST_F(PhysicsBodyTest, ForceModesAndGravity) {
    GameObject* go = GameObject::Create("Body");
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass = 2;
    rb->AddForce({0, 0, 4}, ForceMode::Impulse);
    EXPECT_EQ(rb->velocity.z, 2.0f);
    rb->AddForce({0, 0, 100}, ForceMode::Force); // 50 units/s² for one step
    Steps(1);
    EXPECT_NEAR(rb->velocity.z, 3.0f, 1e-5f);
    Steps(1); // the force was spent
    EXPECT_NEAR(rb->velocity.z, 3.0f, 1e-5f);
    rb->useGravity = true;
    Steps(50);
    EXPECT_NEAR(rb->velocity.y, -9.81f, 1e-3f);
}

struct CastCase {
    const char* name;
    glm::vec3 origin;
    float radius, distance;
    bool hitTriggers;
    bool hit;
    float hitDistance;
    const char* hitName;
};

class SphereCastTest : public PhysicsBodyTest, public ::testing::WithParamInterface<CastCase> {};

TEST_P(SphereCastTest, DownwardProbe) {
    // The plate's top at y = 0, a resting body on it, a trigger volume hovering at y 3..4, a ball at x = 5.
    MakePlane();
    Rigidbody* body = MakeFaller({0, 0.5f, 0});
    (void)body;
    GameObject* volume = GameObject::Create("Volume");
    volume->transform()->SetPosition({0, 3.5f, 0});
    auto* trigger = volume->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({5, 0, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(1);
    Steps(2);

    const CastCase& c = GetParam();
    RaycastHit hit;
    const bool got = Physics::SphereCast(c.origin, c.radius, {0, -1, 0}, c.distance, hit, c.hitTriggers);
    ASSERT_EQ(got, c.hit);
    if (!got) return;
    EXPECT_NEAR(hit.distance, c.hitDistance, 1e-3f);
    EXPECT_EQ(hit.collider->gameObject()->name(), c.hitName);
    EXPECT_EQ(hit.transform(), hit.collider->transform());
}

INSTANTIATE_TEST_SUITE_P(
    Physics, SphereCastTest,
    ::testing::Values(
        // The game's probe: radius 1 over 1 unit from just above the body; the body itself is not hit.
        CastCase{"ProbeFromBodyHitsPlane", {0, 1.5f, 0}, 1, 1, false, true, 0.5f, "Plate"},
        CastCase{"ProbeTooShort", {0, 3.0f, 0}, 1, 1, false, false, 0, ""},
        CastCase{"StartOverlappingIsDistanceZero", {0, 0.5f, 0}, 1, 1, false, true, 0, "Plate"},
        CastCase{"TriggersIgnoredByDefault", {0, 6, 0}, 0.5f, 10, false, true, 5.5f, "Plate"},
        CastCase{"TriggersWhenAsked", {0, 6, 0}, 0.5f, 10, true, true, 1.5f, "Volume"},
        CastCase{"SphereTarget", {5, 4, 0}, 0.5f, 10, false, true, 2.5f, "Ball"},
        CastCase{"OffThePlate", {8, 4, 0}, 0.5f, 10, false, false, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsBodyTest, HitReportsPointAndNormal) {
    MakePlane();
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({1, 3, 2}, 0.5f, {0, -2, 0}, 5, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(glm::length(hit.point - glm::vec3(1, 0, 2)), 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_TRUE(hit.collider->CompareTag("Plane"));
}

} // namespace

namespace {

TEST_F(PhysicsBodyTest, CollidersAndBodiesLoadFromContent) {
    RegisterEngineComponents();
    const auto plate = nlohmann::json::parse(R"({
        "name": "GatePlate", "tag": "Plane", "position": [0, 0, 0],
        "components": [{"type": "BoxCollider", "size": [10, 1, 40], "center": [0, -0.5, 0]}],
        "children": [
          {"name": "Gate", "position": [0, 1, 5],
           "components": [{"type": "BoxCollider", "isTrigger": true, "size": [5, 4, 1]}]},
          {"name": "Ball", "position": [3, 1, 0],
           "components": [{"type": "SphereCollider", "radius": 0.25, "center": [0, 0.5, 0], "enabled": false}]}]})");
    GameObject* root = PrefabLoader::Build(plate, nullptr, "test");
    ASSERT_TRUE(root);
    auto* gate = root->transform()->Find("Gate")->GetComponent<BoxCollider>();
    EXPECT_TRUE(gate->isTrigger);
    EXPECT_EQ(gate->GetSize(), glm::vec3(5, 4, 1));
    auto* ball = root->transform()->Find("Ball")->GetComponent<SphereCollider>();
    EXPECT_EQ(ball->GetRadius(), 0.25f);
    EXPECT_FALSE(ball->enabled());
    EXPECT_EQ(PhysicsWorld::Current().colliderCount(), 2u); // the switched-off ball takes no part

    const auto player = nlohmann::json::parse(R"({"name": "Player", "tag": "Player", "position": [0, 3, 0],
        "components": [{"type": "SphereCollider"}, {"type": "Rigidbody", "mass": 2, "useGravity": true}]})");
    Rigidbody* rb = PrefabLoader::Build(player, nullptr, "test")->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->mass, 2.0f);
    Steps(100);
    EXPECT_NEAR(rb->position().y, 0.5f, 1e-3f);
    EXPECT_FALSE(game.log().ContainsSubstring("test")); // no loader complaints
}

} // namespace

namespace {

TEST_F(PhysicsBodyTest, FastBodyDoesNotPassThroughAThinPlate) {
    // 0.2 thick plate, body falling at 100 units/s (2 units a step).
    GameObject* go = GameObject::Create("Thin");
    go->AddComponent<BoxCollider>()->SetSize({10, 0.2f, 10});
    Rigidbody* rb = MakeFaller({0, 5, 0});
    rb->velocity = {0, -100, 0};
    rb->velocity.x = 10; // and sliding along it as it lands
    Steps(20);
    EXPECT_NEAR(rb->position().y, 0.6f, 1e-3f);
    EXPECT_NEAR(rb->velocity.y, 0.0f, 1e-4f);
    EXPECT_NEAR(rb->position().x, 4.0f, 0.05f);
}

} // namespace

namespace {

class Counter : public Behaviour {
public:
    int enter = 0;
    void OnTriggerEnter(Collider&) override { ++enter; }
};

TEST_F(PhysicsBodyTest, BoxBodyLandsFlatAndTriggersByItsTrueShape) {
    MakePlane();
    GameObject* go = GameObject::Create("Crate");
    go->transform()->SetPosition({0, 3, 0});
    go->transform()->SetEulerAngles({0, 45, 0});
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize({4, 0.2f, 0.2f}); // a long thin bar
    auto* rb = go->AddComponent<Rigidbody>();
    rb->useGravity = true;
    auto* counter = go->AddComponent<Counter>();
    // A small trigger 1.5 above the bar's path: near its bounding sphere, clear of the bar itself.
    GameObject* above = GameObject::Create("Above");
    above->transform()->SetPosition({0, 1.6f, 0});
    auto* t = above->AddComponent<BoxCollider>();
    t->SetSize({0.5f, 0.5f, 0.5f});
    t->isTrigger = true;
    Steps(150);
    EXPECT_NEAR(rb->position().y, 0.1f, 1e-3f);
    EXPECT_NEAR(rb->velocity.y, 0.0f, 1e-4f);
    // It passed the trigger's height on the way down: the bar went through it.
    EXPECT_EQ(counter->enter, 1);
    above->transform()->SetPosition({0, 1.5f, 0});
    Steps(2);
    EXPECT_EQ(counter->enter, 1); // resting 1.15 below it
    // The bar, turned 45 degrees, lies along (1, 0, -1): beside its end on the other diagonal is clear.
    above->transform()->SetPosition({1.2f, 0.3f, 1.2f});
    Steps(2);
    EXPECT_EQ(counter->enter, 1);
    above->transform()->SetPosition({1.2f, 0.3f, -1.2f});
    Steps(2);
    EXPECT_EQ(counter->enter, 2);
}

} // namespace

namespace {

class EnterCounter : public Behaviour {
public:
    int enter = 0;
    void OnTriggerEnter(Collider&) override { ++enter; }
};

struct CrowdResult {
    glm::vec3 at;
    int enter;
};

// A body dropped among three solid boxes and a trigger (placed from `seed`), one step; with
// `spareCollider` the body also carries a far solid sphere that touches nothing.
CrowdResult StepInACrowd(int seed, bool spareCollider) {
    poptown::test::GameHarness game;
    std::mt19937 rng(static_cast<uint32_t>(seed));
    std::uniform_real_distribution<float> pos(-1.2f, 1.2f), size(0.3f, 2.0f);
    EnterCounter* counter = nullptr;
    for (int i = 0; i < 4; ++i) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetPosition({pos(rng), pos(rng), 0});
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize({size(rng), size(rng), 4});
        if (i == 2) box->isTrigger = true, counter = go->AddComponent<EnterCounter>();
    }
    GameObject* body = GameObject::Create("Body");
    body->AddComponent<SphereCollider>();
    body->AddComponent<Rigidbody>();
    if (spareCollider) {
        GameObject* spare = GameObject::Create("Spare", body->transform());
        spare->transform()->SetLocalPosition({0, 1000, 0});
        spare->AddComponent<SphereCollider>()->SetRadius(0.01f);
    }
    game.clock().Advance(0.02);
    Runtime::Get().Frame(0.02);
    return {body->transform()->position(), counter->enter};
}

} // namespace

// A body pushed back and forth among several solids ends exactly where it ends with a second solid
// collider that touches nothing (the passes then go over every collider in full), and meets the
// trigger it ends in.
TEST(PhysicsCrowdTest, PushesAmongSeveralSolidsEndAsWithAFullPassEachTime) {
    int pushedAround = 0;
    for (int seed = 0; seed < 400; ++seed) {
        SCOPED_TRACE(seed);
        const CrowdResult one = StepInACrowd(seed, false), two = StepInACrowd(seed, true);
        ASSERT_EQ(std::memcmp(&one.at, &two.at, sizeof one.at), 0)
            << one.at.x << "," << one.at.y << " vs " << two.at.x << "," << two.at.y;
        ASSERT_EQ(one.enter, two.enter);
        pushedAround += one.at != glm::vec3(0.0f);
    }
    EXPECT_GT(pushedAround, 100);
}
