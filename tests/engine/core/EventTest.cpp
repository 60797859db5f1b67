/*
 * Checks the order in which an Event calls its handlers, and that the list may change while it is
 * raised.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"

using engine::Event;

TEST(Event, RaisesInOrderAndKeepsHandlerState) {
    Event<int> e;
    std::vector<int> seen;
    e.Add([&seen, calls = 0](int v) mutable { seen.push_back(v * 10 + ++calls); });
    auto second = e.Add([&](int v) { seen.push_back(-v); });
    e(1);
    e(2);
    // A handler copied afresh for each raise would give 21 in place of 22.
    EXPECT_EQ(seen, (std::vector<int>{11, -1, 22, -2})); // the first handler counted its calls
    e.Remove(second);
    seen.clear();
    e(3);
    EXPECT_EQ(seen, (std::vector<int>{33}));
}

TEST(Event, HandlersMayRemoveThemselvesAndAddOthersWhileRaised) {
    Event<> e;
    int a = 0, b = 0, late = 0;
    // Declared before Add, since the handler captures by reference the token that Add returns only
    // later.
    Event<>::Token self = 0;
    self = e.Add([&] {
        ++a;
        e.Remove(self);
        for (int i = 0; i < 20; ++i) e.Add([&] { ++late; }); // may move the list
    });
    e.Add([&] { ++b; });
    e();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(late, 0); // added while raising: from the next raise on
    e();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(late, 20);
}
