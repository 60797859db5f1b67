#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/FieldCodec.h"
#include "support/GameHarness.h"

using namespace engine;

namespace {

// Counts trigger callbacks and writes them to a shared journal ("Enter Gate<-Body").
class TriggerProbe : public Behaviour {
public:
    int enter = 0, stay = 0, exit = 0, stayAtExit = -1;
    std::vector<std::string>* journal = nullptr;
    std::function<void(TriggerProbe&, Collider&)> onEnter, onStay;

    void OnTriggerEnter(Collider& c) override {
        ++enter;
        Note("Enter", c);
        if (onEnter) onEnter(*this, c);
    }
    void OnTriggerStay(Collider& c) override {
        ++stay;
        if (onStay) onStay(*this, c);
    }
    void OnTriggerExit(Collider& c) override {
        ++exit;
        stayAtExit = stay;
        Note("Exit", c);
    }

private:
    void Note(const char* what, Collider& c) {
        if (journal) journal->push_back(std::string(what) + " " + gameObject()->name() + "<-" + c.gameObject()->name());
    }
};

// Moves its object every fixed step, like the track's plates.
class StepMover : public Behaviour {
public:
    glm::vec3 perSecond{0.0f};
    void FixedUpdate() override { transform()->Translate(perSecond * Time::fixedDeltaTime()); }
};

class PhysicsTriggerTest : public ::testing::Test {
protected:
    std::vector<std::string> journal; // outlives the game: tearing it down ends overlaps too
    poptown::test::GameHarness game;

    // A sphere body (radius 0.5) at `at`, moving at `velocity`.
    Rigidbody* MakeBody(const std::string& name, glm::vec3 at, glm::vec3 velocity = {}) {
        GameObject* go = GameObject::Create(name);
        go->SetTag("Player");
        go->transform()->SetPosition(at);
        go->AddComponent<SphereCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->velocity = velocity;
        Probe(go);
        return rb;
    }
    // A 4 x 4 x 1 trigger box (thin along z) at `at`.
    BoxCollider* MakeTrigger(const std::string& name, glm::vec3 at, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetLocalPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize({4, 4, 1});
        box->isTrigger = true;
        Probe(go);
        return box;
    }
    // A plate at z = 20 coming towards the origin at 10 a second (at z = 10 after 50 steps).
    static GameObject* MovingPlate() {
        GameObject* plate = GameObject::Create("Plate");
        plate->transform()->SetPosition({0, 0, 20});
        plate->AddComponent<StepMover>()->perSecond = {0, 0, -10};
        return plate;
    }
    TriggerProbe* Probe(GameObject* go) {
        auto* p = go->AddComponent<TriggerProbe>();
        p->journal = &journal;
        return p;
    }
    static TriggerProbe& ProbeOf(Component* c) { return *c->GetComponent<TriggerProbe>(); }
    // Frames of exactly one fixed step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            game.clock().Advance(0.02);
            Runtime::Get().Frame(0.02);
        }
    }
};

TEST_F(PhysicsTriggerTest, BodyCrossingTriggerEntersOnceStaysWhileInsideExitsOnce) {
    // Body radius 0.5 crosses a 1-deep gate at z = 5 at 5 units/s: overlaps while |z - 5| < 1, i.e. 0.4 s.
    Rigidbody* body = MakeBody("Body", {0, 0, 0}, {0, 0, 5});
    BoxCollider* gate = MakeTrigger("Gate", {0, 0, 5});
    Steps(100);
    auto& g = ProbeOf(gate);
    auto& b = ProbeOf(body);
    EXPECT_EQ(g.enter, 1);
    EXPECT_EQ(g.exit, 1);
    // 19 overlapping steps (give or take a boundary step): Stay in all but the first.
    EXPECT_NEAR(g.stay, 18, 1);
    EXPECT_EQ(b.enter, 1);
    EXPECT_EQ(b.stay, g.stay);
    EXPECT_EQ(b.exit, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Enter Gate<-Body", "Enter Body<-Gate", "Exit Gate<-Body", "Exit Body<-Gate"}));
    EXPECT_NEAR(body->position().z, 10.0f, 0.11f); // moved by its velocity, not stopped by a trigger
}

TEST_F(PhysicsTriggerTest, TriggerMovedUnderStillBodyTriggersLikeAStillOne) {
    Rigidbody* body = MakeBody("Body", {0, 1, 0});
    GameObject* plate = MovingPlate();
    BoxCollider* gate = MakeTrigger("Gate", {0, 1, 0}, plate->transform());
    Steps(300); // the plate passes the body at 10 units/s
    EXPECT_EQ(ProbeOf(gate).enter, 1);
    EXPECT_EQ(ProbeOf(gate).exit, 1);
    EXPECT_NEAR(ProbeOf(gate).stay, 8, 1); // 9 steps of overlap
    EXPECT_EQ(ProbeOf(body).enter, 1);
    EXPECT_EQ(ProbeOf(body).exit, 1);
}

TEST_F(PhysicsTriggerTest, RotatedTriggerHonoursItsOrientation) {
    // A long thin stick along z at the origin misses a body at x = 3 until it is turned a quarter.
    MakeBody("Body", {3, 0, 0});
    BoxCollider* stick = MakeTrigger("Stick", {0, 0, 0});
    stick->SetSize({0.5f, 1, 10});
    Steps(3);
    EXPECT_EQ(ProbeOf(stick).enter, 0);
    stick->transform()->SetEulerAngles({0, 90, 0});
    Steps(3);
    EXPECT_EQ(ProbeOf(stick).enter, 1);
    stick->transform()->SetLocalScale({1, 1, 0.2f}); // 2 long now: the body at x = 3 is clear
    Steps(3);
    EXPECT_EQ(ProbeOf(stick).exit, 1);
}

// A trigger beside the path of a plate that passes a still body: each change, made while the plate is
// still far, puts the trigger in the body's way, and the pass must be seen however the plate's
// colliders are bounded while far (Plate -> Mid -> Gate, or deeper with `levels`).
struct FarChangeCase {
    const char* name;
    std::function<void(Transform* plate, Transform* mid, BoxCollider* gate)> change;
    int enters;
    int levels = 0; // extra transforms between Mid and Gate
};

class FarTriggerChangeTest : public PhysicsTriggerTest, public ::testing::WithParamInterface<FarChangeCase> {};

TEST_P(FarTriggerChangeTest, IsSeenWhenThePlateArrives) {
    Rigidbody* body = MakeBody("Body", {0, 1, 0});
    GameObject* plate = MovingPlate();
    Transform* mid = GameObject::Create("Mid", plate->transform())->transform();
    Transform* holder = mid;
    for (int i = 0; i < GetParam().levels; ++i) holder = GameObject::Create("Level", holder)->transform();
    BoxCollider* gate = MakeTrigger("Gate", {6, 1, 0}, holder); // 4 wide: x 4..8, clear of the body
    Steps(50); // the plate is at z = 10
    ASSERT_EQ(ProbeOf(gate).enter, 0);
    GetParam().change(plate->transform(), mid, gate);
    Steps(250);
    EXPECT_EQ(ProbeOf(gate).enter, GetParam().enters);
    EXPECT_EQ(ProbeOf(gate).exit, GetParam().enters);
    EXPECT_EQ(ProbeOf(body).enter, GetParam().enters);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, FarTriggerChangeTest,
    ::testing::Values(
        FarChangeCase{"NothingChanged", [](Transform*, Transform*, BoxCollider*) {}, 0},
        FarChangeCase{"GateMovedItself", [](Transform*, Transform*, BoxCollider* g) { g->transform()->SetLocalPosition({0, 1, 0}); }, 1},
        FarChangeCase{"MiddleMoved", [](Transform*, Transform* m, BoxCollider*) { m->SetLocalPosition({-6, 0, 0}); }, 1},
        FarChangeCase{"PlateTurned", [](Transform* p, Transform*, BoxCollider*) { p->SetEulerAngles({0, 90, 0}); }, 1},
        FarChangeCase{"PlateNarrowed", [](Transform* p, Transform*, BoxCollider*) { p->SetLocalScale({0.1f, 1, 1}); }, 1},
        FarChangeCase{"GateWidened", [](Transform*, Transform*, BoxCollider* g) { g->SetSize({14, g->GetSize().y, g->GetSize().z}); }, 1},
        FarChangeCase{"GateCentreMoved", [](Transform*, Transform*, BoxCollider* g) { g->SetCenter({-6, g->GetCenter().y, g->GetCenter().z}); }, 1},
        FarChangeCase{"GateMovedToAnotherParent",
                      [](Transform* p, Transform*, BoxCollider* g) {
                          g->transform()->SetParent(GameObject::Create("Other", p)->transform(), false);
                          g->transform()->SetLocalPosition({0, 1, 0});
                      },
                      1},
        FarChangeCase{"DeepGateMovedItself", [](Transform*, Transform*, BoxCollider* g) { g->transform()->SetLocalPosition({0, 1, 0}); }, 1, 4},
        FarChangeCase{"DeepNothingChanged", [](Transform*, Transform*, BoxCollider*) {}, 0, 4},
        FarChangeCase{"GateStretchedItself", [](Transform*, Transform*, BoxCollider* g) { g->transform()->SetLocalScale({4, 1, 1}); }, 1},
        FarChangeCase{"GateMovingOnItsOwn",
                      [](Transform*, Transform*, BoxCollider* g) { g->gameObject()->AddComponent<StepMover>()->perSecond = {-6, 0, 0}; },
                      1},
        FarChangeCase{"GateMovingOnItsOwnToTheSide",
                      [](Transform*, Transform*, BoxCollider* g) { g->gameObject()->AddComponent<StepMover>()->perSecond = {6, 0, 0}; },
                      0}),
    [](const auto& info) { return std::string(info.param.name); });

// Two triggers on one moving plate pass a still body one after the other: the first one's shape is
// taken while it passes, the second one's long before, and the second pass must still be seen.
TEST_F(PhysicsTriggerTest, TriggersOnOnePlateTakenAtDifferentStepsAreEachSeen) {
    Rigidbody* body = MakeBody("Body", {0, 1, 0});
    GameObject* plate = MovingPlate();
    BoxCollider* first = MakeTrigger("First", {0, 1, -8}, plate->transform());
    BoxCollider* second = MakeTrigger("Second", {0, 1, 0}, plate->transform());
    Steps(150);
    EXPECT_EQ(ProbeOf(first).enter, 1);
    EXPECT_EQ(ProbeOf(second).enter, 1);
    EXPECT_EQ(ProbeOf(body).enter, 2);
}

// A trigger on a moving plate whose volume sits off its own origin turns on its own while far, which
// swings the volume into the body's way: the turn must be seen, not taken for a plain move.
TEST_F(PhysicsTriggerTest, AFarTriggerThatTurnsOnItsOwnIsSeen) {
    Rigidbody* body = MakeBody("Body", {0, 1, 0});
    GameObject* plate = MovingPlate();
    BoxCollider* gate = MakeTrigger("Gate", {6, 1, 0}, plate->transform());
    gate->SetCenter({0, 0, 6}); // the volume 6 ahead of the gate's origin, clear of the body
    Steps(50);
    ASSERT_EQ(ProbeOf(gate).enter, 0);
    gate->transform()->SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0))); // ahead -> left, onto x = 0
    Steps(250);
    EXPECT_EQ(ProbeOf(gate).enter, 1);
    EXPECT_EQ(ProbeOf(body).enter, 1);
}

// Turns its object once, at the given fixed step.
class TurnAtStep : public Behaviour {
public:
    int at = 0;
    glm::quat to{1.0f, 0.0f, 0.0f, 0.0f};
    void FixedUpdate() override {
        if (++steps_ == at) transform()->SetLocalRotation(to);
    }

private:
    int steps_ = 0;
};

// A trigger set by its own behaviour every step on a moving plate, its volume off its origin: the
// transform between them turns while it is far, which swings the volume into the body's way and
// leaves the trigger's origin where it was. The turn above must be seen, not only the own move.
TEST_F(PhysicsTriggerTest, AFarTriggerSetEveryStepSeesTheTurnAboveIt) {
    Rigidbody* body = MakeBody("Body", {0, 1, 0});
    GameObject* plate = MovingPlate();
    Transform* mid = GameObject::Create("Mid", plate->transform())->transform();
    auto* turn = mid->gameObject()->AddComponent<TurnAtStep>();
    turn->at = 50; // the plate is at z = 10
    turn->to = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)); // side -> ahead, onto x = 0
    BoxCollider* gate = MakeTrigger("Gate", {0, 1, 0}, mid);
    gate->SetCenter({6, 0, 0}); // the volume 6 to the side of the gate's origin, clear of the body
    gate->gameObject()->AddComponent<StepMover>(); // set in place every step
    Steps(250);
    EXPECT_EQ(ProbeOf(gate).enter, 1);
    EXPECT_EQ(ProbeOf(body).enter, 1);
}

// A still trigger beside a still body: growing it, moving it once and shrinking it are each seen.
TEST_F(PhysicsTriggerTest, AStillTriggerThatChangesOnceIsSeen) {
    Rigidbody* body = MakeBody("Body", {0, 1, 0});
    body->isKinematic = true;
    BoxCollider* gate = MakeTrigger("Gate", {6, 1, 0});
    Steps(3);
    EXPECT_EQ(ProbeOf(gate).enter, 0);
    gate->SetSize({14, gate->GetSize().y, gate->GetSize().z});
    Steps(3);
    EXPECT_EQ(ProbeOf(gate).enter, 1) << "grown";
    gate->SetSize({4, gate->GetSize().y, gate->GetSize().z});
    Steps(3);
    EXPECT_EQ(ProbeOf(gate).exit, 1) << "shrunk";
    gate->transform()->SetPosition({0, 1, 0.5f});
    Steps(3);
    EXPECT_EQ(ProbeOf(gate).enter, 2) << "moved once";
    EXPECT_EQ(ProbeOf(gate).stay, 2 + 2);
}

// Loading writes the centre and parameters through the type info, around the setters: a still
// trigger so changed is seen at the next step, whether the value is read or was decoded ahead.
TEST_F(PhysicsTriggerTest, AStillTriggerChangedByItsFieldsIsSeen) {
    Rigidbody* body = MakeBody("Body", {0, 1, 0});
    body->isKinematic = true;
    BoxCollider* gate = MakeTrigger("Gate", {6, 1, 0});
    Steps(3);
    const TypeInfo& type = gate->GetTypeInfo();
    auto write = [&](const char* field, const nlohmann::json& value, bool prepared) {
        const FieldInfo* f = type.FindField(field);
        ASSERT_NE(f, nullptr);
        if (prepared) {
            ASSERT_TRUE(f->prepare);
            FieldStep step = f->prepare(value);
            ASSERT_TRUE(step);
            step(gate, codec::NoLoadContext());
        } else {
            std::string err;
            ASSERT_TRUE(f->set(gate, value, codec::NoLoadContext(), err)) << err;
        }
    };
    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "prepared" : "read");
        const int enter = ProbeOf(gate).enter, exit = ProbeOf(gate).exit;
        write("size", {14, 1, 1}, prepared);
        Steps(1);
        EXPECT_EQ(ProbeOf(gate).enter, enter + 1) << "grown";
        write("size", {1, 1, 1}, prepared);
        Steps(1);
        EXPECT_EQ(ProbeOf(gate).exit, exit + 1) << "shrunk";
        write("center", {-6, 0, 0}, prepared);
        Steps(1);
        EXPECT_EQ(ProbeOf(gate).enter, enter + 2) << "centre moved";
        write("center", {0, 0, 0}, prepared);
        Steps(1);
        EXPECT_EQ(ProbeOf(gate).exit, exit + 2) << "centre back";
    }
}

// Turns its object about z every fixed step, like the track's pickups, for a number of steps.
class StepSpinner : public Behaviour {
public:
    float degrees = 10;
    int steps = 9;
    void FixedUpdate() override {
        if (steps-- <= 0) return;
        transform()->SetLocalRotation(transform()->localRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
    }
};

// A bar on a moving parent turns a quarter about z toward a still body above it: its far bound,
// taken from the turn alone, must still let the overlap be seen, the stretch of the parent's
// and the bar's own scale included.
struct TurnCase {
    const char* name;
    glm::vec3 parentScale, ownScale, size;
    float bodyHeight;
    int enter;
};
class TurnedTriggerTest : public PhysicsTriggerTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnedTriggerTest, TheTurnIsSeen) {
    const TurnCase& c = GetParam();
    Rigidbody* body = MakeBody("Body", {0, c.bodyHeight, 0});
    body->isKinematic = true;
    GameObject* plate = GameObject::Create("Plate");
    plate->transform()->SetLocalPosition({0, 0, -0.45f});
    plate->transform()->SetLocalScale(c.parentScale);
    plate->AddComponent<StepMover>()->perSecond = {0, 0, 2.5f};
    BoxCollider* bar = MakeTrigger("Bar", {0, 0, 0}, plate->transform());
    bar->SetSize(c.size);
    bar->transform()->SetLocalScale(c.ownScale);
    bar->gameObject()->AddComponent<StepSpinner>();
    Steps(1);
    EXPECT_EQ(ProbeOf(bar).enter, 0) << "apart at the start";
    Steps(11);
    EXPECT_EQ(ProbeOf(bar).enter, c.enter);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, TurnedTriggerTest,
    ::testing::Values(TurnCase{"IntoTheBody", {1, 1, 1}, {1, 1, 1}, {6, 0.2f, 0.2f}, 2.6f, 1},
                      TurnCase{"StretchedByTheParent", {1, 3, 1}, {1, 1, 1}, {2, 0.2f, 0.2f}, 2.6f, 1},
                      TurnCase{"StretchedByItsOwnScale", {1, 1, 1}, {3, 1, 1}, {2, 0.2f, 0.2f}, 2.6f, 1},
                      TurnCase{"JustShort", {1, 1, 1}, {1, 1, 1}, {6, 0.2f, 0.2f}, 3.7f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Ways an overlap ends without the body moving away; each must raise Exit once on the side that remains.
struct EndCase {
    const char* name;
    std::function<void(Rigidbody* body, BoxCollider* gate)> end;
    bool gateSideHears; // the gate's object still takes callbacks
    bool bodySideHears;
};

class OverlapEndTest : public PhysicsTriggerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(OverlapEndTest, ExitOnceAndNothingAfter) {
    Rigidbody* body = MakeBody("Body", {0, 0, 0});
    BoxCollider* gate = MakeTrigger("Gate", {0, 0, 0});
    Steps(3);
    Ref<TriggerProbe> g(ProbeOf(gate)), b(ProbeOf(body));
    ASSERT_EQ(g->enter, 1);
    ASSERT_EQ(g->stay, 2);
    GetParam().end(body, gate);
    Steps(3);
    game.Frame(); // queued destruction happens at the end of a frame
    Steps(3);
    // Once, and nothing after it (a queued destruction may allow one more Stay before).
    if (GetParam().gateSideHears) {
        ASSERT_TRUE(g);
        EXPECT_EQ(g->exit, 1);
        EXPECT_EQ(g->stay, g->stayAtExit);
        EXPECT_EQ(g->enter, 1);
    }
    if (GetParam().bodySideHears) {
        ASSERT_TRUE(b);
        EXPECT_EQ(b->exit, 1);
        EXPECT_EQ(b->stay, b->stayAtExit);
        EXPECT_EQ(b->enter, 1);
    }
    EXPECT_EQ(PhysicsWorld::Current().overlapCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, OverlapEndTest,
    ::testing::Values(
        EndCase{"TriggerDisabled", [](Rigidbody*, BoxCollider* g) { g->SetEnabled(false); }, true, true},
        EndCase{"TriggerObjectDeactivated", [](Rigidbody*, BoxCollider* g) { g->gameObject()->SetActive(false); }, false, true},
        EndCase{"TriggerDestroyed", [](Rigidbody*, BoxCollider* g) { Object::Destroy(g->gameObject()); }, false, true},
        EndCase{"BodyColliderDisabled", [](Rigidbody* b, BoxCollider*) { b->GetComponent<SphereCollider>()->SetEnabled(false); }, true, true},
        EndCase{"BodyDestroyed", [](Rigidbody* b, BoxCollider*) { Object::Destroy(b->gameObject()); }, true, false},
        EndCase{"BodyDestroyedNow", [](Rigidbody* b, BoxCollider*) { Object::DestroyImmediate(b->gameObject()); }, true, false},
        EndCase{"RigidbodyRemoved", [](Rigidbody* b, BoxCollider*) { Object::DestroyImmediate(b); }, true, true},
        EndCase{"TriggerTurnedSolid", [](Rigidbody*, BoxCollider* g) { g->isTrigger = false; }, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The bodies' collider lists are kept between steps; moving a trigger into or out of a body's
// tree (nothing enabled or disabled) still changes what it overlaps as a part of that body.
TEST_F(PhysicsTriggerTest, ATriggerMovedIntoOrOutOfABodyCountsAsItsPartFromTheNextStep) {
    Rigidbody* body = MakeBody("Body", {0, 0, 0});
    body->isKinematic = true;
    BoxCollider* gate = MakeTrigger("Gate", {0, 0, 0});
    Steps(2);
    EXPECT_EQ(ProbeOf(gate).enter, 1) << "a still trigger over the body";
    gate->transform()->SetParent(body->transform());
    Steps(2);
    EXPECT_EQ(ProbeOf(gate).exit, 1) << "part of the body: no overlap with its own collider";
    gate->transform()->SetParent(nullptr);
    Steps(2);
    EXPECT_EQ(ProbeOf(gate).enter, 2) << "out of the body again";
    Transform* arm = GameObject::Create("Arm", body->transform())->transform();
    Steps(1);
    gate->transform()->SetParent(arm);
    Steps(2);
    EXPECT_EQ(ProbeOf(gate).exit, 2) << "deeper in the body's tree";
}

TEST_F(PhysicsTriggerTest, CallbackDestroyingItsOwnObjectEndsCleanly) {
    // Three pickups overlap the body in the same step; each destroys itself when entered (like popcorn).
    Rigidbody* body = MakeBody("Body", {0, 0, 0});
    std::vector<Ref<TriggerProbe>> pickups;
    for (int i = 0; i < 3; ++i) {
        BoxCollider* p = MakeTrigger("Pickup" + std::to_string(i), {0, 0, 0.1f * i});
        ProbeOf(p).onEnter = [](TriggerProbe& self, Collider&) { Object::Destroy(self.gameObject()); };
        pickups.emplace_back(&ProbeOf(p));
    }
    Steps(5);
    game.Frame();
    for (auto& p : pickups) EXPECT_FALSE(p); // destroyed at the end of the frame
    auto& b = ProbeOf(body);
    EXPECT_EQ(b.enter, 3);
    EXPECT_EQ(b.exit, 3);
    EXPECT_EQ(b.stay, 0);
    EXPECT_EQ(PhysicsWorld::Current().overlapCount(), 0u);
}

TEST_F(PhysicsTriggerTest, CallbackDestroyingEverythingAtOnceIsSafe) {
    // The first gate's Enter destroys the body and the other gates immediately; later calls must skip.
    Rigidbody* body = MakeBody("Body", {0, 0, 0});
    BoxCollider* first = MakeTrigger("First", {0, 0, 0});
    std::vector<Ref<GameObject>> others;
    for (int i = 0; i < 3; ++i) others.emplace_back(MakeTrigger("Other" + std::to_string(i), {0, 0, 0.1f})->gameObject());
    Ref<GameObject> bodyObject(body->gameObject());
    ProbeOf(first).onEnter = [&](TriggerProbe&, Collider&) {
        for (auto& o : others) Object::DestroyImmediate(o.get());
        Object::DestroyImmediate(bodyObject.get());
    };
    Steps(3);
    EXPECT_FALSE(bodyObject);
    EXPECT_EQ(ProbeOf(first).enter, 1);
    EXPECT_EQ(ProbeOf(first).exit, 1); // the body went away during the callback
    EXPECT_EQ(PhysicsWorld::Current().overlapCount(), 0u);
}

TEST_F(PhysicsTriggerTest, StayCallbackDeactivatingTheBodyStopsTheStep) {
    Rigidbody* body = MakeBody("Body", {0, 0, 0});
    BoxCollider* a = MakeTrigger("A", {0, 0, 0});
    BoxCollider* b = MakeTrigger("B", {0, 0, 0});
    ProbeOf(a).onStay = [&](TriggerProbe&, Collider& c) { c.gameObject()->SetActive(false); };
    Steps(4);
    EXPECT_EQ(ProbeOf(a).stay, 1);
    EXPECT_EQ(ProbeOf(b).stay, 0); // B's Stay of that step came after the body went
    EXPECT_EQ(ProbeOf(a).exit, 1);
    EXPECT_EQ(ProbeOf(b).exit, 1);
    EXPECT_EQ(ProbeOf(body).exit, 0); // an inactive object takes no callbacks
}

// A body carried by a body that moves after it (its parent, processed later in the step) is paired
// where it is at the end of the step, not where its own contact pass saw it.
TEST_F(PhysicsTriggerTest, ABodyCarriedByALaterBodyMeetsTriggersWhereItEnds) {
    Rigidbody* rider = MakeBody("Rider", {0, 0, 0});
    GameObject* carrier = GameObject::Create("Carrier");
    carrier->AddComponent<Rigidbody>()->velocity = {200, 0, 0}; // 4 a step
    rider->transform()->SetParent(carrier->transform());
    BoxCollider* gate = MakeTrigger("Gate", {5, 0, 0}); // x 3..7: reached at the first step, left at the second
    Steps(1);
    EXPECT_EQ(ProbeOf(gate).enter, 1);
    Steps(1);
    EXPECT_EQ(ProbeOf(gate).exit, 1);
}

// Two bodies whose colliders overlap, one of them a trigger, make one pair, whichever moves.
TEST_F(PhysicsTriggerTest, TwoBodiesMeetThroughATrigger) {
    Rigidbody* first = MakeBody("First", {0, 0, 0});
    Rigidbody* second = MakeBody("Second", {0.6f, 0, 0});
    second->GetComponent<SphereCollider>()->isTrigger = true;
    Steps(2);
    EXPECT_EQ(ProbeOf(first).enter, 1);
    EXPECT_EQ(ProbeOf(second).enter, 1);
    EXPECT_EQ(ProbeOf(first).stay, 1);
}

TEST_F(PhysicsTriggerTest, ExitsComeBeforeEntersInCreationOrder) {
    // A fast body leaves A and enters B and C (created in that order) in one step.
    MakeBody("Body", {0, 0, -2}, {0, 0, 100});
    MakeTrigger("C", {0, 0, 2.2f});
    MakeTrigger("A", {0, 0, 0});
    MakeTrigger("B", {0, 0, 2.2f});
    Steps(1);
    journal.clear();
    Steps(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Exit A<-Body", "Exit Body<-A", "Enter C<-Body", "Enter Body<-C",
                                                 "Enter B<-Body", "Enter Body<-B"}));
}

TEST_F(PhysicsTriggerTest, WorldFollowsARuntimeReset) {
    MakeBody("Body", {0, 0, 0});
    MakeTrigger("Gate", {0, 0, 0});
    Steps(2);
    EXPECT_EQ(PhysicsWorld::Current().overlapCount(), 1u);
    Runtime::Reset(&game.clock());
    EXPECT_EQ(PhysicsWorld::Current().overlapCount(), 0u);
    MakeBody("Body2", {0, 0, 0});
    BoxCollider* gate = MakeTrigger("Gate2", {0, 0, 0});
    Steps(2);
    EXPECT_EQ(ProbeOf(gate).enter, 1);
}

} // namespace
