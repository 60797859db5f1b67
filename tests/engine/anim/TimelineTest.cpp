/*
 * Plays a timeline fixture against a small tower of objects and checks what reaches them as the
 * harness steps game time. Recorders on the root and the platform note the events, while the
 * column's active state and the platform's height show the other tracks at work. The fixture only
 * assigns the asset's address; each test calls Play itself, and the times in the comments count
 * from there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "support/GameHarness.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {
class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The address set below is looked up under this folder, so the roots must be set before a
        // test plays the director.
        Application::SetContentRoots({POPTOWN_SOURCE_CONTENT_DIR "/../tests/fixtures"});
        root = GameObject::Create("Tower");
        column = GameObject::Create("Column", root->transform());
        platform = GameObject::Create("Platform", root->transform());
        rec = root->AddComponent<Recorder>();
        platformRec = platform->AddComponent<Recorder>();
        director = root->AddComponent<PlayableDirector>();
        director->playableAsset = "Assets/Test/Anim/Show.timeline";
    }
    poptown::test::GameHarness game;
    GameObject *root, *column, *platform;
    Recorder *rec, *platformRec;
    PlayableDirector* director;
};
} // namespace

TEST_F(TimelineTest, EventsComeAtTheirTimesInOrder) {
    director->Play();
    ASSERT_THAT(rec->Names(), ElementsAre("begin")); // the event at 0 fires on play
    game.Seconds(3.1);
    ASSERT_THAT(rec->Names(), ElementsAre("begin", "GoUp0", "Win"));
    const float frame = 1.0f / 60;
    // Time moves in frames, so an event due at 1.2 s may be noted up to 1/60 s late; the next
    // check rules out an early one.
    EXPECT_NEAR(rec->calls[1].time, 1.2f, frame + 1e-4);
    EXPECT_GE(rec->calls[1].time, 1.2f - 1e-4);
    EXPECT_NEAR(rec->calls[2].time, 2.5f, frame + 1e-4);
    // The keyframed track's own event goes to its target.
    ASSERT_THAT(platformRec->Names(), ElementsAre("rising"));
    EXPECT_NEAR(platformRec->calls[0].time, 1.5f, frame + 1e-4);
    EXPECT_FALSE(director->isPlaying()); // no extrapolation: it stops at the end
}

TEST_F(TimelineTest, ActivationAndKeyframesFollowTheTime) {
    director->Play();
    EXPECT_FALSE(column->activeSelf());
    game.Seconds(0.6);
    EXPECT_TRUE(column->activeSelf());
    game.Seconds(0.9); // 1.5 s: halfway up
    // The platform rises from 0 to 4, so halfway is 2; the tolerance allows for landing a frame
    // off.
    EXPECT_NEAR(platform->transform()->localPosition().y, 2.0f, 0.1f);
    game.Seconds(0.6); // 2.1 s
    EXPECT_FALSE(column->activeSelf());
    EXPECT_FLOAT_EQ(platform->transform()->localPosition().y, 4.0f);
    int stops = 0;
    director->stopped.Add([&stops] { ++stops; });
    // This brings the total to 3.1 s, past the end of the timeline, so the director stops by
    // itself.
    game.Seconds(1);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(column->activeSelf()); // "revert": back to how it was before playing
}

TEST_F(TimelineTest, PauseHoldsTimeAndBindingsRedirectTracks) {
    GameObject* other = GameObject::Create("Other");
    // Only the track named "Rise" is redirected; root still gets "begin".
    director->SetGenericBinding("Rise", other);
    director->Play();
    game.Seconds(1.0);
    director->Pause();
    const double held = director->time();
    game.Seconds(1.0);
    EXPECT_DOUBLE_EQ(director->time(), held);
    EXPECT_TRUE(rec->Names() == std::vector<std::string>{"begin"});
    director->Resume();
    // Three seconds of game time have passed but only two on the timeline, because the paused
    // second does not count.
    game.Seconds(1.0);
    EXPECT_GT(other->transform()->localPosition().y, 1.0f);
    EXPECT_FLOAT_EQ(platform->transform()->localPosition().y, 0.0f);
}

TEST_F(TimelineTest, AReceiverThatStopsTheDirectorEndsItsEvents) {
    int stops = 0;
    director->stopped.Add([&stops] { ++stops; });
    rec->then = [this](const std::string& what) {
        // Stop is called from inside the event's own delivery. "Win" at 2.5 s must then stay away,
        // and stopped must fire once, not again at the timeline's end.
        if (what == "GoUp0") director->Stop();
    };
    director->Play();
    game.Seconds(3.5);
    EXPECT_THAT(rec->Names(), ElementsAre("begin", "GoUp0"));
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(director->isPlaying());
}

TEST_F(TimelineTest, BadTimelinesAreLoggedNotLoaded) {
    EXPECT_EQ(TimelineAsset::Parse(nlohmann::json::parse(R"({"tracks": [{"type": "sound"}]})"), "t.timeline"), nullptr);
    EXPECT_TRUE(game.log().Contains(LogLevel::Error, "t.timeline: bad timeline: unknown track type \"sound\""));
    // Nothing loads from this address, so Play leaves the director idle and the warning names its
    // object.
    director->playableAsset = "Assets/Test/Anim/None.timeline";
    director->Play();
    EXPECT_FALSE(director->isPlaying());
    EXPECT_TRUE(game.log().Contains(LogLevel::Warning, "PlayableDirector: no timeline on Tower"));
}
