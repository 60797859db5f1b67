/*
 * Feeds touches into Input from scripts, from the harness's touch bot and from hand-made sources,
 * then checks what a game would read in each frame. Events are gathered as a frame runs and turned
 * into a list of touches with a phase and a movement, which holds until the next frame. Most tests
 * step frames through Run, which condenses the first touch to a string of letters, so a whole
 * gesture can be compared at once. A recorded session is also saved and replayed, and must give
 * the same letters and movements.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptTouchFeeder.h"
#include "engine/input/TouchRecorder.h"
#include "support/GameHarness.h"

using namespace engine;

namespace {

// One letter per frame for the first touch: B(egan) M(oved) S(tationary) E(nded) C(anceled) -(none).
class InputTest : public ::testing::Test {
protected:
    poptown::test::GameHarness game;
    // Run adds one entry per frame that has a touch and none for a '-' frame, so an index equals
    // the frame number just until the first gap. It carries on over several Run calls.
    std::vector<glm::vec2> deltas;

    std::string Run(int frames) {
        std::string out;
        for (int i = 0; i < frames; ++i) {
            game.Frame();
            // Asked before GetTouch, which logs a complaint when there is no such touch.
            if (Input::touchCount() == 0) {
                out += '-';
                continue;
            }
            const Touch t = Input::GetTouch(0);
            // The phase's number picks the letter, so this string must keep the order of the
            // TouchPhase values.
            out += "BMSEC"[static_cast<int>(t.phase)];
            deltas.push_back(t.deltaPosition);
        }
        return out;
    }
    // Gives null for a script that breaks the feeder's rules. Text that is not JSON at all makes
    // parse throw instead.
    static std::shared_ptr<ScriptTouchFeeder> Script(const char* text) {
        return ScriptTouchFeeder::FromJson(nlohmann::json::parse(text));
    }
};

TEST_F(InputTest, ScriptedSwipeGivesPhasesAndPerFrameMovement) {
    // Frames are 1/60 s; times count from the first frame.
    auto script = Script(R"({"touches": [
        {"t": 0,    "phase": "down", "x": 540, "y": 300},
        {"t": 0.05, "phase": "move", "x": 600, "y": 320},
        {"t": 0.1,  "phase": "move", "x": 660, "y": 320},
        {"t": 0.2,  "phase": "up"}]})");
    ASSERT_TRUE(script);
    Input::AddFeeder(script);
    // At 60 frames a second 0.05 s is frame 3, 0.1 s is frame 6 and 0.2 s is frame 12, which is
    // where M, M and E stand.
    EXPECT_EQ(Run(15), "BSSMSSMSSSSSE--");
    EXPECT_EQ(deltas[0], glm::vec2(0, 0));
    EXPECT_EQ(deltas[3], glm::vec2(60, 20));
    // Movement covers a single frame, so it drops back to zero once the finger rests.
    EXPECT_EQ(deltas[4], glm::vec2(0, 0));
    EXPECT_EQ(deltas[6], glm::vec2(60, 0));
    EXPECT_EQ(deltas[12], glm::vec2(0, 0)); // ended where it was
    EXPECT_TRUE(script->finished());
}

TEST_F(InputTest, GlideMovesEveryFrameAndFramesCanTimeEntries) {
    auto script = Script(R"([
        {"frame": 0, "finger": 3, "phase": "down", "x": 100, "y": 100},
        {"frame": 1, "finger": 3, "phase": "move", "x": 400, "y": 100, "over": 0.05},
        {"frame": 8, "finger": 3, "phase": "cancel"}])");
    ASSERT_TRUE(script);
    Input::AddFeeder(script);
    // The glide starts at frame 1 and 0.05 s is three frames, so the movement shows in frames 2, 3
    // and 4. The cancel falls on frame 8.
    EXPECT_EQ(Run(10), "BSMMMSSSC-");
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0); // out of range: a default touch, logged
    EXPECT_TRUE(game.log().ContainsSubstring("no touch 0"));
    float moved = 0;
    for (auto& d : deltas) moved += d.x;
    // The steps add up to 400 - 100. The comparison allows for rounding in the sum.
    EXPECT_FLOAT_EQ(moved, 300);
}

TEST_F(InputTest, TapFromTheBotLastsTwoFrames) {
    game.touch().Tap({540, 960});
    // Down and up come from one call but are spread over two frames, so a game sees the touch
    // begin before it ends.
    EXPECT_EQ(Run(3), "BE-");
}

TEST_F(InputTest, FingersKeepTheOrderTheyWentDownIn) {
    game.touch().Down({10, 10}, 7);
    game.Frame();
    game.touch().Down({20, 20}, 2);
    // Finger 7 moves after finger 2 went down, yet keeps index 0: the order comes from going down,
    // not from the id or the latest event.
    game.touch().Move({15, 10}, 7);
    game.Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(5, 0));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    game.touch().Up({15, 10}, 7);
    game.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    // An ended touch stays listed for one frame. Then it goes and finger 2 moves up to index 0, so
    // an index does not identify a finger over time.
    game.Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(InputTest, TouchesAreReadyForTheFixedStepsAndUpdateOfTheirFrame) {
    struct Reader : Behaviour {
        // The -1 tells a callback that never ran from one that saw no touches.
        int fixed = -1, update = -1;
        void FixedUpdate() override { fixed = Input::touchCount(); }
        void Update() override { update = Input::touchCount(); }
    };
    auto* r = GameObject::Create("Reader")->AddComponent<Reader>();
    game.touch().Down({1, 1});
    game.Frame(2); // the second frame holds a fixed step
    EXPECT_EQ(r->fixed, 1);
    EXPECT_EQ(r->update, 1);
}

TEST_F(InputTest, MoveOfAFingerThatIsNotDownIsLoggedAndIgnored) {
    game.touch().Move({5, 5}, 4);
    EXPECT_EQ(Run(1), "-");
    EXPECT_TRUE(game.log().ContainsSubstring("touch: finger 4 is not down"));
}

TEST_F(InputTest, RecordedSessionReplaysFrameForFrame) {
    TouchRecorder recorder;
    recorder.Start();
    std::string played;
    auto& bot = game.touch();
    bot.Down({100, 100});
    played += Run(2);
    // Both moves count towards one frame: from (100, 100) to (160, 80) is a movement of (60, -20).
    bot.Move({130, 90});
    bot.Move({160, 80}); // two moves in one frame: one frame's movement
    played += Run(3);
    bot.Down({500, 500}, 1);
    bot.Up({170, 80});
    // Finger 1 goes down and is canceled within one frame. Its cancel shows a frame later, when
    // finger 0 has ended and left index 0 to it, hence the C after the E.
    bot.Cancel(1);
    played += Run(4);
    recorder.Stop();
    const auto playedDeltas = deltas;
    ASSERT_TRUE(recorder.Save(game.dataDir() / "touches.json"));

    // Input and deltas both start afresh, since Run appends and the replay is compared from its
    // first frame. The played movements were copied before this.
    Input::ResetForTests();
    deltas.clear();
    auto replay = ScriptTouchFeeder::FromFile(game.dataDir() / "touches.json");
    ASSERT_TRUE(replay);
    Input::AddFeeder(replay);
    // Nine frames, as many as the 2 + 3 + 4 that were played.
    EXPECT_EQ(Run(9), played);
    EXPECT_EQ(deltas, playedDeltas);
    EXPECT_EQ(played, "BSMSSEC--"); // finger 1 shows once finger 0 has gone
}

TEST_F(InputTest, BadScriptsAreRejectedWithTheEntryNamed) {
    // Each script breaks one rule, and its message names the entry counting from 0. In the fifth,
    // entry 1 is at 0.5 s after an entry at 1 s.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"touches": 3})", "expected a list"},
        {R"([{"t": 0, "phase": "tap", "x": 1, "y": 1}])", "entry 0: \"phase\""},
        {R"([{"t": 0, "phase": "down"}])", "entry 0: needs \"x\""},
        {R"([{"phase": "up"}])", "entry 0: needs exactly one"},
        {R"([{"t": 1, "phase": "down", "x": 1, "y": 1}, {"t": 0.5, "phase": "up"}])", "entry 1: goes back in time"},
        {R"([{"t": 0, "phase": "up", "over": 1}])", "entry 0: \"over\""},
        {R"([{"t": 0, "phase": "down", "x": "a", "y": 1}])", "entry 0: \"x\" and \"y\""},
    };
    for (auto& [text, message] : cases) {
        // Cleared for each case so that a message from an earlier script cannot satisfy this one.
        game.log().Clear();
        EXPECT_FALSE(Script(text)) << text;
        EXPECT_TRUE(game.log().ContainsSubstring(message)) << text;
    }
    EXPECT_FALSE(ScriptTouchFeeder::FromFile(game.dataDir() / "missing.json"));
}

} // namespace

TEST_F(InputTest, ASourceRemovedWhileSourcesArePolledIsPolledThatFrameAndThenNoMore) {
    // The first source takes itself and the second away; both are polled in that frame, then
    // neither is, and each lives until its own poll is over.
    struct Source final : TouchFeeder {
        std::function<void()> onPoll;
        int finger = 0, polls = 0;
        void Poll(std::vector<TouchEvent>& out) override {
            ++polls;
            out.push_back({TouchEvent::Kind::Down, finger, {10.0f * static_cast<float>(finger), 0}});
            // Runs last, when the event is already in the list, because it may remove this very
            // source from Input.
            if (onPoll) onPoll();
        }
    };
    auto first = std::make_shared<Source>(), second = std::make_shared<Source>();
    first->finger = 7;
    second->finger = 8;
    std::weak_ptr<Source> firstAlive = first, secondAlive = second;
    // Plain pointers, because a shared one captured in the source's own callback would keep it
    // alive for good and the expiry checks below would fail.
    Source* firstRaw = first.get();
    Source* secondRaw = second.get();
    first->onPoll = [firstRaw, secondRaw, &secondAlive] {
        Input::RemoveFeeder(secondRaw);
        Input::RemoveFeeder(firstRaw);
        EXPECT_FALSE(secondAlive.expired()); // not polled yet this frame
    };
    // Counted outside the source, which is gone by the time the count is read.
    int secondPolls = 0;
    second->onPoll = [&secondPolls] { ++secondPolls; };
    // Moved in, so the test keeps no owner of its own and the weak pointers expire as soon as
    // Input lets go.
    Input::AddFeeder(std::move(first));
    Input::AddFeeder(std::move(second));
    game.Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 8);
    EXPECT_EQ(secondPolls, 1);
    EXPECT_TRUE(firstAlive.expired());
    EXPECT_TRUE(secondAlive.expired());
    game.Frame();
    EXPECT_EQ(secondPolls, 1);
}
