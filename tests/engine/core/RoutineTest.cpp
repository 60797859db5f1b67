/*
 * Checks how coroutines run: at once up to their first wait, then on as frames, game time or real
 * time allow, until they finish, throw or lose their owner. The routines append labels to a Marks
 * object, and the tests step the harness and look for them. Marks is passed by reference, so it
 * has to outlive the routine writing to it.
 */
#include <gtest/gtest.h>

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
class Owner : public Behaviour {
public:
    POPTOWN_COMPONENT(Owner, Behaviour)
};

struct Marks {
    std::vector<std::pair<std::string, double>> at; // label, game time
    void Mark(const std::string& s) { at.push_back({s, Time::timeAsDouble()}); }
    bool Has(const std::string& s) const {
        for (auto& [l, _] : at)
            if (l == s) return true;
        return false;
    }
    // Gives the first time the label was marked, or -1 if it never was.
    double When(const std::string& s) const {
        for (auto& [l, t] : at)
            if (l == s) return t;
        return -1;
    }
};

Routine Waits(Marks& m, float game, float real) {
    m.Mark("begin");
    co_await WaitForSeconds{game};
    m.Mark("game");
    co_await WaitForSecondsRealtime{real};
    m.Mark("real");
}

Routine Inner(Marks& m) {
    m.Mark("inner-begin");
    co_await NextFrame{};
    m.Mark("inner-end");
}

Routine Outer(Marks& m) {
    co_await Inner(m);
    m.Mark("outer-after-inner");
    bool flag = false;
    // The predicate stores its result in flag and returns it. flag lives in the coroutine's own
    // frame, so the reference holds while the routine waits.
    co_await WaitUntil{[&m, &flag] { return flag = m.at.size() > 100 || Time::frameCount() >= 10; }};
    m.Mark("until");
}

Routine Forever(Marks& m) {
    for (;;) {
        co_await NextFrame{};
        m.Mark("tick");
    }
}

class Routines : public ::testing::Test {
protected:
    GameHarness h;
    Owner* host = GameObject::Create("host")->AddComponent<Owner>();
    Marks m;
};
} // namespace

TEST_F(Routines, RunToTheFirstWaitAtOnceThenFollowGameAndRealTime) {
    host->StartCoroutine(Waits(m, 0.5f, 0.25f));
    EXPECT_TRUE(m.Has("begin")); // synchronous up to the first wait
    h.Frame(29); // 0.483 s
    EXPECT_FALSE(m.Has("game"));
    // The thirtieth frame brings game time to 30/60 = 0.5 s, and the wait ends on that very frame.
    h.Frame();
    EXPECT_NEAR(m.When("game"), 0.5, 1e-6);
    h.Seconds(0.3);
    EXPECT_TRUE(m.Has("real"));
}

TEST_F(Routines, TimeScaleZeroHoldsGameTimeWaitsButNotRealTimeWaits) {
    host->StartCoroutine(Waits(m, 0.1f, 0.1f));
    // Waits begins with its game time wait, so at time scale zero it never gets to its real time
    // one; a second routine that starts with a real time wait is needed to see that kind pass.
    Marks realOnly;
    // Takes its Marks as a parameter and captures nothing: a coroutine reaches captures through
    // the lambda object, which may be gone when it resumes.
    auto realFirst = [](Marks& r) -> Routine {
        co_await WaitForSecondsRealtime{0.2f};
        r.Mark("real");
    };
    host->StartCoroutine(realFirst(realOnly));
    Time::SetTimeScale(0);
    h.Seconds(1.0);
    EXPECT_FALSE(m.Has("game"));
    EXPECT_TRUE(realOnly.Has("real"));
    Time::SetTimeScale(1);
    h.Seconds(0.15);
    EXPECT_TRUE(m.Has("game"));
}

TEST_F(Routines, AwaitingARoutineRunsItToItsEndFirst) {
    host->StartCoroutine(Outer(m));
    EXPECT_TRUE(m.Has("inner-begin"));
    EXPECT_FALSE(m.Has("inner-end"));
    h.Frame();
    EXPECT_TRUE(m.Has("inner-end"));
    // Outer goes on in the same frame in which Inner ends, with no frame lost between them.
    EXPECT_TRUE(m.Has("outer-after-inner"));
    h.Frame(12);
    EXPECT_TRUE(m.Has("until"));
}

TEST_F(Routines, StopWhenTheOwnerIsDisabledDeactivatedOrDestroyed) {
    struct Case {
        const char* name;
        std::function<void(Owner*)> end;
    };
    std::vector<Case> cases = {
        {"disabled", [](Owner* b) { b->SetEnabled(false); }},
        {"deactivated", [](Owner* b) { b->gameObject()->SetActive(false); }},
        {"destroyed", [](Owner* b) { Object::Destroy(b->gameObject()); }},
        {"stopped", [](Owner* b) { b->StopAllCoroutines(); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Marks ticks;
        Owner* b = GameObject::Create(c.name)->AddComponent<Owner>();
        b->StartCoroutine(Forever(ticks));
        h.Frame(3);
        const size_t before = ticks.at.size();
        EXPECT_EQ(before, 3u);
        c.end(b);
        h.Frame(3);
        EXPECT_LE(ticks.at.size(), before + 1); // a destroyed owner may take its last frame
        if (std::string(c.name) == "disabled") {
            b->SetEnabled(true);
            h.Frame(3);
            EXPECT_LE(ticks.at.size(), before + 1); // it does not come back
        }
    }
}

TEST_F(Routines, ARoutineThatThrowsIsLoggedAndEnds) {
    auto bad = [](Marks& r) -> Routine {
        co_await NextFrame{};
        r.Mark("before");
        throw std::runtime_error("routine blew up");
    };
    host->StartCoroutine(bad(m));
    h.Frame(3);
    EXPECT_TRUE(m.Has("before"));
    // The exception does not come out of h.Frame; its message reaches the log instead.
    EXPECT_TRUE(h.log().Contains(LogLevel::Exception, "routine blew up"));
}
