/*
 * Feeds FrameStats a known run of frame times and checks the percentiles, the longest frames and
 * the text report. The state is static, so the order of calls matters: notes are dropped until
 * Enable, later ones go to the next frame recorded, and Reset switches it off again.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameStats.h"

using engine::FrameStats;

// Percentiles per scene (a scene being loaded counts under its own name), and the longest frames
// with the causes noted while they ran, each cause once.
TEST(FrameStats, FiguresPerSceneAndLongestFramesWithTheirCauses) {
    FrameStats::Note("save ignored.bin"); // off: nothing is kept
    FrameStats::Enable(FrameStats::Timing::WallClock);
    for (int i = 1; i <= 100; ++i) FrameStats::Record("Battle", i); // 1..100 ms
    FrameStats::Note("scene load Assets/Scenes/Pack/Home");
    FrameStats::Note("window open TRANSSCENE");
    FrameStats::Note("window open TRANSSCENE");
    FrameStats::Record("Assets/Scenes/Pack/Home", 250);
    FrameStats::Record("Home", 2);
    const auto scenes = FrameStats::Scenes();
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0].scene, "Battle");
    EXPECT_EQ(scenes[0].frames, 100u);
    // Percentiles are recorded values, not points between two: for 1 to 100 the middle is 50, not
    // 50.5.
    EXPECT_DOUBLE_EQ(scenes[0].p50, 50);
    EXPECT_DOUBLE_EQ(scenes[0].p99, 99);
    EXPECT_DOUBLE_EQ(scenes[0].max, 100);
    EXPECT_EQ(scenes[1].scene, "Home");
    EXPECT_EQ(scenes[1].frames, 2u);
    EXPECT_DOUBLE_EQ(scenes[1].max, 250);
    const auto longest = FrameStats::Longest(2);
    ASSERT_EQ(longest.size(), 2u);
    EXPECT_DOUBLE_EQ(longest[0].ms, 250);
    // Frames are numbered from one across all scenes: Battle took 1 to 100, so this is 101.
    EXPECT_EQ(longest[0].frame, 101);
    EXPECT_EQ(longest[0].causes, (std::vector<std::string>{"scene load Assets/Scenes/Pack/Home", "window open TRANSSCENE"}));
    EXPECT_TRUE(longest[1].causes.empty());
    const auto report = FrameStats::Report(1);
    ASSERT_EQ(report.size(), 5u);
    EXPECT_EQ(report[1], "  scene Battle: 100 frames, p50 50.00 ms, p99 99.00 ms, max 100.00 ms");
    EXPECT_EQ(report[4], "    250.00 ms frame 101 in Home: scene load Assets/Scenes/Pack/Home; window open TRANSSCENE");
    FrameStats::Reset();
    EXPECT_FALSE(FrameStats::enabled());
}
