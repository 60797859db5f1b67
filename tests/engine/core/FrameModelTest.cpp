/*
 * Pins down when the engine calls a behaviour's callbacks: on creation, through the passes of a
 * frame, on switching off and on, and at destruction. The behaviours defined here append a line to
 * the shared g_calls list, and the tests run frames through the harness and compare the list with
 * the exact order expected. The list outlives the fixture, so it is cleared before each test, and
 * again inside a test where only the next step is to be seen. Other tests cover Ref, fixed steps,
 * Invoke and behaviours that rest from a single pass.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "support/GameHarness.h"

using namespace engine;
using poptown::test::GameHarness;

namespace {
std::vector<std::string> g_calls;

// Records each callback as "<object name>.<callback>".
class Probe : public Behaviour {
public:
    std::string tagName;
    void Awake() override { g_calls.push_back(gameObject()->name() + ".Awake"); }
    void OnEnable() override { g_calls.push_back(gameObject()->name() + ".OnEnable"); }
    void Start() override { g_calls.push_back(gameObject()->name() + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(gameObject()->name() + ".FixedUpdate"); }
    void Update() override { g_calls.push_back(gameObject()->name() + ".Update"); }
    void LateUpdate() override { g_calls.push_back(gameObject()->name() + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(gameObject()->name() + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(gameObject()->name() + ".OnDestroy"); }
    void Ping() { g_calls.push_back(gameObject()->name() + ".Ping"); }
    // Listing Ping here is what lets Invoke find it by its string name.
    POPTOWN_COMPONENT(Probe, Behaviour, tagName, Ping)
};

// The name is set first because AddComponent runs Awake at once on an active object, and the
// recorded line takes the name the object has at that moment.
Probe* AddProbe(GameObject* go, const std::string& name) {
    go->SetName(name);
    return go->AddComponent<Probe>();
}

class FrameModel : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    GameHarness h;
};
} // namespace

TEST_F(FrameModel, OneObjectRunsItsCallbacksInFrameOrder) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Probe>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"})); // inside AddComponent
    g_calls.clear();
    h.Frame(); // 1/60 s: no fixed step yet
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    g_calls.clear();
    h.Frame(); // 2/60 s: one 0.02 s step is due
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    g_calls.clear();
    go->SetActive(false);
    // This frame adds nothing to the list: an inactive object is left out of the passes. Coming
    // back brings OnEnable again, but not Awake.
    h.Frame();
    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
    g_calls.clear();
    Object::Destroy(go);
    EXPECT_TRUE(g_calls.empty());
    h.Frame(); // an object queued for destruction takes no further part in the passes
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(FrameModel, ParentAndChildActivationAndDestruction) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent->transform());
    AddProbe(parent, "P");
    AddProbe(child, "C");
    h.Frame();
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    // Switching goes from the parent down in both directions, off as well as on.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"P.OnDisable", "C.OnDisable", "P.OnEnable", "C.OnEnable"}));
    g_calls.clear();
    // A child switched off stays off when its parent comes back.
    child->SetActive(false);
    parent->SetActive(false);
    parent->SetActive(true);
    // The child was already off, so the parent's switching brings it neither a second OnDisable
    // nor an OnEnable.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"C.OnDisable", "P.OnDisable", "P.OnEnable"}));
    // Switched on again so that the destruction below has an OnDisable to record for the child
    // too.
    child->SetActive(true);
    g_calls.clear();
    Object::Destroy(parent);
    h.Frame(3);
    // The search for "Update" also matches FixedUpdate and LateUpdate, so only the lifetime
    // callbacks are left to compare.
    g_calls.erase(std::remove_if(g_calls.begin(), g_calls.end(),
                                 [](const std::string& s) { return s.find("Update") != std::string::npos; }),
                  g_calls.end());
    // Destruction goes from the child up, the reverse of switching off, and each object gets its
    // OnDisable just before its OnDestroy.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"C.OnDisable", "C.OnDestroy", "P.OnDisable", "P.OnDestroy"}));
}

TEST_F(FrameModel, InactiveObjectWakesWhenFirstActivated) {
    auto* go = GameObject::Create("late");
    // Switched off before the probe is added, or Awake would run inside AddComponent.
    go->SetActive(false);
    AddProbe(go, "L");
    h.Frame();
    EXPECT_TRUE(g_calls.empty());
    go->SetActive(true);
    h.Frame();
    EXPECT_EQ(g_calls.front(), "L.Awake");
    // Start comes before the first FixedUpdate and Update this behaviour takes part in.
    auto start = std::find(g_calls.begin(), g_calls.end(), "L.Start");
    auto fixed = std::find(g_calls.begin(), g_calls.end(), "L.FixedUpdate");
    auto update = std::find(g_calls.begin(), g_calls.end(), "L.Update");
    ASSERT_NE(start, g_calls.end());
    EXPECT_LT(start, update);
    // Whether a fixed step falls in these frames depends on the time gathered so far, so its place
    // is checked only when there was one.
    if (fixed != g_calls.end()) {
        EXPECT_LT(start, fixed);
    }
}

namespace {
class Spawner : public Behaviour {
public:
    bool spawned = false;
    void Update() override {
        g_calls.push_back("S.Update");
        // Spawns a single child; otherwise each further Update would add another and the expected
        // list would not hold.
        if (spawned) return;
        spawned = true;
        AddProbe(GameObject::Create("child"), "N");
    }
    POPTOWN_COMPONENT(Spawner, Behaviour)
};
} // namespace

TEST_F(FrameModel, ObjectCreatedDuringUpdateStartsBeforeItsFirstUpdate) {
    GameObject::Create("spawner")->AddComponent<Spawner>();
    h.Frame();
    // The probe wakes inside AddComponent, but it joins neither the Update pass already running
    // nor the LateUpdate pass that follows in the same frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"S.Update", "N.Awake", "N.OnEnable"}));
    g_calls.clear();
    h.Frame(); // 2/60: one fixed step; Start first
    EXPECT_EQ(g_calls, (std::vector<std::string>{"N.Start", "N.FixedUpdate", "S.Update", "N.Update", "N.LateUpdate"}));
}

TEST_F(FrameModel, DestroyHappensAtTheEndOfTheFrameAndRefsThenReadNull) {
    auto* go = GameObject::Create("doomed");
    Ref<GameObject> ref(go);
    Ref<Probe> probe(AddProbe(go, "D"));
    Ref<Transform> t(go->transform());
    h.Frame();
    Object::Destroy(go);
    // The object is only queued so far: references still hold, and destroyQueued is what tells it
    // apart.
    EXPECT_TRUE(ref);
    EXPECT_TRUE(probe);
    EXPECT_TRUE(go->destroyQueued());
    h.Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probe);
    EXPECT_FALSE(t);
    EXPECT_EQ(ref, nullptr);
}

TEST_F(FrameModel, DestroyingAComponentLeavesItsObject) {
    auto* go = GameObject::Create("keep");
    Ref<Probe> p(AddProbe(go, "K"));
    h.Frame();
    Object::Destroy(p.get());
    h.Frame();
    EXPECT_FALSE(p);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(go->IsAlive());
}

TEST_F(FrameModel, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
    AddProbe(GameObject::Create("f"), "F");
    h.Seconds(1.0);
    auto fixedCount = [] {
        return std::count(g_calls.begin(), g_calls.end(), std::string("F.FixedUpdate"));
    };
    // One second of game time in steps of 0.02 s makes 50. The tolerance of one allows for a step
    // that falls right at either end.
    EXPECT_NEAR(static_cast<double>(fixedCount()), 50.0, 1.0);
    g_calls.clear();
    Time::SetTimeScale(0);
    h.Seconds(1.0);
    EXPECT_EQ(fixedCount(), 0);
    // Frames go on at about 60 a second while game time stands still, so Update is still called.
    EXPECT_GT(std::count(g_calls.begin(), g_calls.end(), std::string("F.Update")), 50);
    // The scale is static, not held by the fixture's objects, so it is put back by hand.
    Time::SetTimeScale(1);
}

TEST_F(FrameModel, InvokeCallsAReflectedMethodByName) {
    auto* p = AddProbe(GameObject::Create("i"), "I");
    h.Frame();
    g_calls.clear();
    p->Invoke("Ping", 0.5f);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    h.Seconds(0.45);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), std::string("I.Ping")), 0);
    // Together 0.45 s and 0.1 s pass the 0.5 s delay. The call happens once and is then no longer
    // pending.
    h.Seconds(0.1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), std::string("I.Ping")), 1);
    EXPECT_FALSE(p->IsInvoking("Ping"));

    p->Invoke("Ping", 0.1f);
    p->CancelInvoke("Ping");
    h.Seconds(0.5);
    // The list was not cleared, so the one Ping is the earlier one and the cancelled call added
    // nothing.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), std::string("I.Ping")), 1);

    LogCapture log;
    // An unknown name ends in a logged error that gives both the method and the type.
    p->Invoke("NoSuchMethod", 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Invoke: no method NoSuchMethod on Probe"));
}

namespace {
// Records its Update and LateUpdate, and runs `onUpdate` inside its Update.
class Switcher : public Behaviour {
public:
    std::function<void()> onUpdate;
    void Update() override {
        // Recorded before the hook runs, so whatever the hook causes shows up after the behaviour
        // that caused it.
        g_calls.push_back(gameObject()->name() + ".Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { g_calls.push_back(gameObject()->name() + ".LateUpdate"); }
    POPTOWN_COMPONENT(Switcher, Behaviour)
};

const std::vector<std::string> kAllThree = {"a.Update",     "b.Update",     "c.Update",
                                            "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"};

// a, b and c, in that order, past their first frame.
std::array<Switcher*, 3> ThreeSwitchers(GameHarness& h) {
    std::array<Switcher*, 3> s{};
    const char* names[3] = {"a", "b", "c"};
    // The order of creation sets the order of calls within a pass, which kAllThree and the tests
    // below rely on.
    for (size_t i = 0; i < 3; ++i) s[i] = GameObject::Create(names[i])->AddComponent<Switcher>();
    // This frame's calls stay in g_calls, so a caller that started with an empty list can compare
    // them with kAllThree.
    h.Frame();
    return s;
}

// b puts a and c back into the Update pass during its Update (they are out of it): c, which the pass
// has yet to reach, is called in this pass; a, passed already, from the next frame, in its place.
void ExpectPutBackByB(GameHarness& h, const std::array<Switcher*, 3>& s, const std::function<void(Switcher*)>& putBack) {
    s[1]->onUpdate = [&] {
        putBack(s[0]);
        putBack(s[2]);
    };
    g_calls.clear();
    h.Frame();
    // The hook captured putBack by reference, so it has to be gone before this function returns.
    s[1]->onUpdate = nullptr;
    // a misses this Update pass, but LateUpdate runs only after it and so has all three.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
    g_calls.clear();
    h.Frame();
    EXPECT_EQ(g_calls, kAllThree);
}
} // namespace

TEST_F(FrameModel, ABehaviourSwitchedOnAgainIsCalledInItsOldPlace) {
    const auto s = ThreeSwitchers(h);
    EXPECT_EQ(g_calls, kAllThree);

    // Off for a few frames, and on again between frames: back in slot order, not at the end.
    s[0]->SetEnabled(false);
    // One is switched off by its component and the other by its object; both ways have to lead
    // back to the old place.
    s[1]->gameObject()->SetActive(false);
    h.Frame(3);
    s[0]->SetEnabled(true);
    s[1]->gameObject()->SetActive(true);
    g_calls.clear();
    h.Frame();
    EXPECT_EQ(g_calls, kAllThree);

    s[0]->SetEnabled(false);
    s[2]->SetEnabled(false);
    // A whole frame passes with a and c off, so b finds them out of the pass when it puts them
    // back.
    h.Frame();
    ExpectPutBackByB(h, s, [](Switcher* x) { x->SetEnabled(true); });

    // Off and on again within one pass, ahead of it: called once, in its place.
    s[0]->onUpdate = [&] {
        s[2]->SetEnabled(false);
        s[2]->SetEnabled(true);
    };
    g_calls.clear();
    h.Frame();
    s[0]->onUpdate = nullptr;
    EXPECT_EQ(g_calls, kAllThree);
}

TEST_F(FrameModel, ABehaviourRestingFromAPassKeepsItsPlaceAndItsState) {
    const auto s = ThreeSwitchers(h);
    // Resting from Update only: LateUpdate goes on, nothing is disabled.
    s[0]->SetPassAwake(Behaviour::kUpdatePass, false);
    s[2]->SetPassAwake(Behaviour::kUpdatePass, false);
    g_calls.clear();
    h.Frame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
    EXPECT_TRUE(s[0]->isActiveAndEnabled());
    // The same outcome as for enabling: waking a behaviour and switching it on put it back alike.
    ExpectPutBackByB(h, s, [](Switcher* x) { x->SetPassAwake(Behaviour::kUpdatePass, true); });

    // Woken while switched off: called once it is on again, in its place.
    s[0]->SetPassAwake(Behaviour::kUpdatePass, false);
    s[0]->gameObject()->SetActive(false);
    h.Frame();
    s[0]->SetPassAwake(Behaviour::kUpdatePass, true);
    s[0]->gameObject()->SetActive(true);
    g_calls.clear();
    h.Frame();
    EXPECT_EQ(g_calls, kAllThree);
}
