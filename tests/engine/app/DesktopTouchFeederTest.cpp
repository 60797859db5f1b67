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
