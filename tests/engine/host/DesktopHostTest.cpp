/*
 * Drives DesktopHost through the message calls a game makes and reads back the analytics file it
 * writes in the harness's data directory. An analytics message becomes one JSON object on a line
 * of its own, stamped from the harness's wall clock. The tests also damage, remove and replace the
 * file between calls, and try unknown names and vibration without a gamepad.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/host/DesktopHost.h"
#include "support/GameHarness.h"

using engine::DesktopHost;

namespace {

class DesktopHostTest : public ::testing::Test {
protected:
    poptown::test::GameHarness game;
    // Opens the file anew on each call, so it sees what is at the path now. A missing file gives
    // an empty list, and a last line without a newline still counts.
    std::vector<std::string> Lines() const {
        std::ifstream in(game.dataDir() / "analytics.jsonl");
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
};

TEST_F(DesktopHostTest, AnalyticsLinesAreAppendedWithTheirUtcTime) {
    DesktopHost host(false);
    game.wallClock().Set(1766444555); // 2025-12-22T23:02:35Z
    EXPECT_EQ(host.CallMethod("OnKestrelMessage", "SendToFirebaseAnalytics", "ud_tycoon_enter|ty_section,1 2"), "");
    game.wallClock().Advance(60);
    host.CallMethod("OnKestrelMessage", "SendToFirebaseAnalytics", "ud_parkour_action|pk_action,31");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    const auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["utc"], 1766444555);
    EXPECT_EQ(first["time"], "2025-12-22T23:02:35Z");
    // The event is the text before the first bar, while "line" keeps the whole message.
    EXPECT_EQ(first["event"], "ud_tycoon_enter");
    EXPECT_EQ(first["line"], "ud_tycoon_enter|ty_section,1 2");
    // 1766444555 plus the 60 seconds advanced.
    EXPECT_EQ(nlohmann::json::parse(lines[1])["utc"], 1766444615);
}

TEST_F(DesktopHostTest, ALineCutShortEarlierNeverMergesWithTheNext) {
    {
        std::ofstream out(game.dataDir() / "analytics.jsonl");
        // No newline at the end, so a plain append would run on from this fragment and leave one
        // unreadable line instead of two.
        out << "{\"utc\":1,\"li"; // a crash mid-write
    }
    DesktopHost host(false);
    // The byte ff cannot occur in UTF-8 and comes back as the replacement character, EF BF BD.
    // JSON escapes the quotes and the newline, so the record still fills one line.
    host.CallMethod("OnKestrelMessage", "SendToFirebaseAnalytics", std::string("bad \xff utf8 \"quoted\"\n"));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    const auto j = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(j["event"], "bad \xEF\xBF\xBD utf8 \"quoted\"\n");
}

TEST_F(DesktopHostTest, ALineAfterTheFileWasRemovedOrReplacedGoesToTheNewFile) {
    DesktopHost host(false);
    host.CallMethod("OnKestrelMessage", "SendToFirebaseAnalytics", "first");
    // The host has already written once, so the next call must create the file again at this path.
    std::filesystem::remove(game.dataDir() / "analytics.jsonl");
    host.CallMethod("OnKestrelMessage", "SendToFirebaseAnalytics", "second");
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(Lines()[0])["line"], "second");
    {
        std::ofstream out(game.dataDir() / "other.jsonl");
        out << "{\"utc\":1,\"li"; // cut short
    }
    // rename replaces the existing file. The new one ends mid-line, so "third" must start a fresh
    // line although the host's own last write was complete.
    std::filesystem::rename(game.dataDir() / "other.jsonl", game.dataDir() / "analytics.jsonl");
    host.CallMethod("OnKestrelMessage", "SendToFirebaseAnalytics", "third");
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(Lines()[1])["line"], "third");
}

TEST_F(DesktopHostTest, UnknownMethodThrowsAndUnknownRequestIsLogged) {
    DesktopHost host(false);
    EXPECT_THROW(host.CallMethod("OnOtherMessage", "SendToFirebaseAnalytics", "x"), engine::Host::Error);
    // An unknown request is milder than an unknown receiver: it is logged, returns an empty string
    // and writes no analytics line.
    EXPECT_EQ(host.CallMethod("OnKestrelMessage", "ShowAd", "x"), "");
    EXPECT_TRUE(game.log().ContainsSubstring("host: unknown request ShowAd"));
    EXPECT_TRUE(Lines().empty());
}

TEST_F(DesktopHostTest, VibratingWithoutAGamepadDoesNothing) {
    DesktopHost host; // SDL rumble on: no pad and no display here
    EXPECT_NO_THROW(host.Vibrate(500));
    EXPECT_NO_THROW(host.Vibrate(0));
    EXPECT_NO_THROW(host.Vibrate(10));
}

} // namespace
