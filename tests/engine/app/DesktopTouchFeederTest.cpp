#include <gtest/gtest.h>

#include "engine/app/DesktopTouchFeeder.h"

using engine::DesktopTouchFeeder;

// Window pixels map through the letterboxed 9:16 content rectangle to reference pixels.
TEST(DesktopTouchFeeder, MapsWindowPixelsToTheReferenceScreen) {
    struct Case {
        glm::vec2 window, point, expect;
    } cases[] = {
        {{540, 960}, {0, 0}, {0, 1920}},          // top-left corner, y up
        {{540, 960}, {540, 960}, {1080, 0}},      // bottom-right
        {{540, 960}, {270, 480}, {540, 960}},     // centre
        {{1080, 960}, {540, 480}, {540, 960}},    // wide window: bars left and right
        {{1080, 960}, {10, 480}, {0, 960}},       // in the left bar: clamped to the edge
        {{540, 1200}, {270, 120}, {540, 1920}},   // tall window: bars top and bottom
    };
    for (const auto& c : cases) {
        glm::vec2 r = DesktopTouchFeeder::ToReference(c.point, c.window);
        EXPECT_NEAR(r.x, c.expect.x, 0.5f) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(r.y, c.expect.y, 0.5f) << c.point.x << "," << c.point.y;
    }
}

// Reference pixels back to window pixels land where they were, bars included (the browser page's
// bot taps through this).
TEST(DesktopTouchFeeder, FromReferenceIsTheInverseInsideTheLetterbox) {
    struct Case {
        glm::vec2 window, reference, expect;
    } cases[] = {
        {{390, 844}, {540, 309}, {195, 656.8f}},  // a phone: bars top and bottom, a button low down
        {{390, 844}, {0, 1920}, {0, 75.4f}},      // the content's top-left corner, below the top bar
        {{1080, 960}, {1080, 0}, {810, 960}},     // wide window: the bottom-right corner, left of the right bar
        {{540, 960}, {540, 960}, {270, 480}},     // no bars
    };
    for (const auto& c : cases) {
        const glm::vec2 w = DesktopTouchFeeder::FromReference(c.reference, c.window);
        EXPECT_NEAR(w.x, c.expect.x, 0.5f) << c.reference.x << "," << c.reference.y;
        EXPECT_NEAR(w.y, c.expect.y, 0.5f) << c.reference.x << "," << c.reference.y;
        const glm::vec2 back = DesktopTouchFeeder::ToReference(w, c.window);
        EXPECT_NEAR(back.x, c.reference.x, 0.5f);
        EXPECT_NEAR(back.y, c.reference.y, 0.5f);
    }
}
