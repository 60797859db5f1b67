/*
 * Covers small helpers that the game shares: number and weight texts, the clock, the object pool,
 * the observable property and the one-per-game component. The text tests are tables of inputs and
 * exact outputs that fix how values are cut off. The clock test repeats its checks in several time
 * zones by changing the TZ variable of the process. Only the clock and component tests need a
 * harness; the others work on plain local objects.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "game/core/BindableProperty.h"
#include "game/core/MonoSingleton.h"
#include "game/core/ObjectPool.h"
#include "game/core/StringHelper.h"
#include "game/core/TimeManager.h"
#include "support/GameHarness.h"

using poptown::test::GameHarness;

// Decimals are cut, not rounded, and a zero decimal is dropped: 1999 gives 1.9k and 1050 gives 1k.
// Numbers below 1000, negative ones included, are printed as they are. From a million on, the
// short form keeps whole millions, while showAll adds the whole number in thousands: 1234567 gives
// 1m followed by 1234.5k.
TEST(StringHelper, FormatNumber) {
    struct Case {
        int number;
        bool showAll;
        const char* text;
    } cases[] = {
        {0, false, "0"},          {999, false, "999"},        {1000, false, "1k"},      {1050, false, "1k"},
        {1250, false, "1.2k"},    {1999, false, "1.9k"},      {-5000, false, "-5000"},  {-5000, true, "-5000"},
        {999999, false, "999.9k"}, {1000000, false, "1m"},    {1234567, false, "1m"},   {1234567, true, "1m1234.5k"},
        {2345678, true, "2m2345.6k"}, {2345678, false, "2m"}, {1000000, true, "1m1000k"},
    };
    for (auto& c : cases) EXPECT_EQ(StringHelper::FormatNumber(c.number, c.showAll), c.text) << c.number;
}

// Kilograms start above 1000, not at it: 1000 stays 1000g and 1001 becomes 1kg. Fractions are cut,
// to whole grams or two decimals of a kilogram, so 1257 gives 1.25kg, and trailing zeros go, so
// 2500 gives 2.5kg.
TEST(StringHelper, WeightTextReadsLikeTheCounter) {
    struct Case {
        float grams;
        const char* text;
    } cases[] = {{0, "0g"}, {850.7f, "850g"}, {1000, "1000g"}, {1001, "1kg"}, {1257, "1.25kg"}, {2500, "2.5kg"}};
    for (auto& c : cases) EXPECT_EQ(StringHelper::WeightText(c.grams), c.text) << c.grams;
    // The counter keeps the unit of the score it counts towards.
    EXPECT_EQ(StringHelper::WeightText(990, true), "0.99kg");
    // The second argument overrides the 1000 g limit in both directions.
    EXPECT_EQ(StringHelper::WeightText(1200, false), "1200g");
}

namespace {
// Runs the body with TZ set, restoring the previous zone afterwards.
template <class F>
void InZone(const char* tz, F&& body) {
    const char* old = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer from getenv; afterwards old
    // only tells whether TZ was set at all.
    std::string saved = old ? old : "";
    setenv("TZ", tz, 1);
    // The C library picks up the new TZ here, and tzset has to run again after the old value is
    // restored.
    tzset();
    body();
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
} // namespace

TEST(TimeManager, TimestampIsUniversalWhateverTheZone) {
    GameHarness h;
    for (const char* tz : {"UTC", "Asia/Tokyo", "America/New_York", "Australia/Adelaide", "Europe/Berlin"}) {
        SCOPED_TRACE(tz);
        InZone(tz, [&] {
            engine::Singletons::ResetAllForTests(); // localBaseTime is taken at creation, in the zone
            h.wallClock().Set(86400);              // 1970-01-02 00:00 UTC
            EXPECT_DOUBLE_EQ(TimeManager::Instance().GetCurrentTimestamp().count(), 86400.0);
            // Across a daylight-saving change the span stays exact.
            h.wallClock().Set(1719792000); // 2024-07-01 00:00 UTC
            // In Berlin the local clock reads 01:00 at time 0 but 02:00 at this moment, because of
            // summer time. A span taken between local clock readings would therefore be 3600 s too
            // long.
            EXPECT_DOUBLE_EQ(TimeManager::Instance().GetCurrentTimestamp().count(), 1719792000.0);

            std::tm base = TimeManager::Instance().GetTargetTimeFromTimeStamp(0);
            std::time_t zero = 0;
            std::tm expect{};
            // The C library's own conversion serves as the reference. The year is compared too,
            // because in New York time 0 still falls on the evening of 31 December 1969.
            localtime_r(&zero, &expect);
            EXPECT_EQ(base.tm_year, expect.tm_year);
            EXPECT_EQ(base.tm_hour, expect.tm_hour);
            EXPECT_EQ(base.tm_min, expect.tm_min);
            EXPECT_EQ(TimeManager::Instance().localBaseTime.tm_hour, expect.tm_hour);
        });
    }
    // A fixed expectation that doesn't rely on localtime_r: Tokyo is 9 hours ahead of UTC. The
    // manager is built inside the zone, so its base time belongs there.
    InZone("Asia/Tokyo", [] { EXPECT_EQ(TimeManager().GetTargetTimeFromTimeStamp(0).tm_hour, 9); });
}

TEST(ObjectPool, PopsNewestFirstAndFallsBackToCreateInstance) {
    ObjectPool<std::string, int> pool;
    pool.PushOneIn("k", 1);
    pool.PushOneIn("k", 2);
    EXPECT_EQ(pool.PopOneOut("k"), 2);
    EXPECT_EQ(pool.PopOneOut("k"), 1);
    EXPECT_EQ(pool.PopOneOut("k"), 0); // the base CreateInstance gives none
    pool.PushOneIn("a", 5);
    pool.ClearOnePool("a");
    // Clearing one pool removes its key as well, not just the stored items.
    EXPECT_EQ(pool.objects.count("a"), 0u);
    pool.PushOneIn("b", 5);
    pool.ClearAll();
    EXPECT_TRUE(pool.objects.empty());

    struct Counting : ObjectPool<int, int> {
        int made = 0;
        int CreateInstance(const int& key) override { return ++made * 100 + key; }
    } counting;
    // Nothing was pushed, so the override makes the item: made becomes 1, and 1 * 100 + 7 = 107.
    EXPECT_EQ(counting.PopOneOut(7), 107);
}

TEST(BindableProperty, RaisesOnlyOnARealChange) {
    BindableProperty<std::string> p;
    std::vector<std::pair<std::string, std::string>> seen;
    p.onValueChanged.Add([&](std::string o, std::string n) { seen.push_back({o, n}); });
    p.SetValue("a");
    p.SetValue("a");
    p.SetValue(std::string("a")); // equal by value, not by identity
    p.SetValue("b");
    // Four calls raise two events, each carrying the old value and then the new one; the first old
    // value is the empty string the property starts with.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{{"", "a"}, {"a", "b"}}));
    BindableProperty<int> silent;
    silent.SetValue(3); // no subscriber: nothing happens
    EXPECT_EQ(silent.value(), 3);
}

namespace {
class Keeper : public MonoSingleton<Keeper> {
public:
    POPTOWN_COMPONENT(Keeper, MonoSingleton<Keeper>)
};
} // namespace

TEST(MonoSingleton, ASecondInstanceDestroysItsOwnObject) {
    GameHarness h;
    auto* a = engine::GameObject::Create("a");
    a->AddComponent<Keeper>();
    auto* b = engine::GameObject::Create("b");
    b->AddComponent<Keeper>();
    // The Ref turns false once its object is destroyed, so it can be tested after the frame, when
    // the raw pointer b must no longer be used.
    engine::Ref<engine::GameObject> bRef(b);
    h.Frame();
    EXPECT_FALSE(bRef);
    EXPECT_EQ(Keeper::Instance->gameObject(), a);
    // Once the first is gone, the next one takes the place.
    engine::Object::Destroy(a);
    // Destroy takes effect by the end of the frame, so one has to run before Instance is seen
    // empty.
    h.Frame();
    EXPECT_FALSE(Keeper::Instance);
    auto* c = engine::GameObject::Create("c");
    c->AddComponent<Keeper>();
    // No frame runs between adding the component and this check, so the place is taken as soon as
    // the component is added.
    EXPECT_EQ(Keeper::Instance->gameObject(), c);
}
