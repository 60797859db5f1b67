/*
 * Drives the two routes from the game to its host platform, text messages through SDKMgr and
 * vibration through PlatformFuncMgr, against a host that records what it receives. The tests read
 * back the recorded calls, the vibration lengths and the captured log. The second fixture adds a
 * MonoFuncMgr component and sends its requests through PlayerSystem, which brings the cool-down
 * flag isVibration into play. A vibration sets that flag, and passing game time clears it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/host/HostPlayer.h"
#include "game/player/PlayerSystem.h"
#include "game/services/MonoFuncMgr.h"
#include "game/services/PlatformFuncMgr.h"
#include "game/services/SDKMgr.h"
#include "support/GameHarness.h"

namespace {

class HostBridgeTest : public ::testing::Test {
protected:
    poptown::test::GameHarness game;
    // Refers into game, so game has to stay declared above it: members are built in declaration
    // order.
    engine::RecordingHost& host = game.host();
};

TEST_F(HostBridgeTest, AnalyticsGoToTheHostMessageMethod) {
    SDKMgr::Instance().Init();
    host.reply = "ok";
    SDKMgr::Instance().SendAnalytics("ud_parkour_action|pk_action,10;pk_level_number,3;pk_duration,0");
    // An assert and not an expect, because the next lines read calls[0], which an empty list does
    // not have.
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].method, "OnKestrelMessage");
    EXPECT_EQ(host.calls[0].funcName, "SendToFirebaseAnalytics");
    EXPECT_EQ(host.calls[0].param, "ud_parkour_action|pk_action,10;pk_level_number,3;pk_duration,0");
    EXPECT_EQ(SDKMgr::Instance().CallSDKMehod("Other", "x"), "ok");
}

TEST_F(HostBridgeTest, WithoutHostActivityNothingIsSentNorLogged) {
    engine::HostPlayer::SetCurrentActivity(nullptr);
    SDKMgr::Instance().Init();
    EXPECT_NO_THROW(SDKMgr::Instance().SendAnalytics("ud_tycoon_quit|ty_section,1"));
    // With no host to ask, the answer is nullopt. A call that reaches a host and fails gives an
    // empty string instead.
    EXPECT_EQ(SDKMgr::Instance().CallSDKMehod("SendToFirebaseAnalytics", "x"), std::nullopt);
    EXPECT_TRUE(game.log().Lines().empty());
    // A host that turns up later is found on the next request.
    auto later = std::make_shared<engine::RecordingHost>();
    // Init is not run again, so the activity has to be looked up at the request and not kept from
    // Init.
    engine::HostPlayer::SetCurrentActivity(later);
    SDKMgr::Instance().SendAnalytics("ud_tycoon_quit|ty_section,1");
    EXPECT_EQ(later->Analytics(), std::vector<std::string>{"ud_tycoon_quit|ty_section,1"});
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(HostBridgeTest, FailingHostCallIsLoggedAndAnsweredEmpty) {
    SDKMgr::Instance().Init();
    host.failCalls = true;
    EXPECT_EQ(SDKMgr::Instance().CallSDKMehod("SendToFirebaseAnalytics", "x"), std::string());
    EXPECT_EQ(game.log().Count(engine::LogLevel::Exception), 1u);
    SDKMgr::Instance().WatchAD(); // has no effect
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(HostBridgeTest, VibratorGetsWholeMillisecondsFromANewObjectEachTime) {
    // Seconds become milliseconds with the fraction cut off: 0.0015 s is 1.5 ms and gives 1, where
    // rounding would give 2. The float 0.7f lies slightly below 0.7, so cutting its exact product
    // would give 699; the expected 700 guards against that.
    const std::pair<float, int64_t> cases[] = {{0.5f, 500}, {0.01f, 10}, {0.7f, 700}, {0.0015f, 1}};
    for (auto [seconds, ms] : cases) {
        host.Clear();
        PlatformFuncMgr::Instance().SetVibrator(seconds);
        EXPECT_EQ(host.vibrations, std::vector<int64_t>{ms}) << seconds;
        EXPECT_EQ(host.vibratorsMade, 1);
    }
    // Durations no integer of milliseconds can hold are refused with a log line.
    host.Clear();
    // 1e30 seconds is 1e33 ms, far above the int64_t limit of about 9.2e18. Converting such a
    // value, NaN or infinity to an integer is undefined in C++, so the refusal has to come before
    // the conversion.
    for (float bad : {-1.0f, NAN, INFINITY, 1e30f}) PlatformFuncMgr::Instance().SetVibrator(bad);
    EXPECT_TRUE(host.vibrations.empty());
    EXPECT_EQ(game.log().Count(engine::LogLevel::Error), 4u);
}

TEST_F(HostBridgeTest, MissingVibrationClassIsSaidOnceAndNothingVibrates) {
    host.hasVibratorClass = false;
    PlatformFuncMgr::Instance().SetVibrator(0.5f);
    PlatformFuncMgr::Instance().SetVibrator(0.5f);
    EXPECT_TRUE(host.vibrations.empty());
    EXPECT_EQ(game.log().Count(engine::LogLevel::Warning), 1u);
    engine::HostPlayer::SetCurrentActivity(nullptr);
    EXPECT_NO_THROW(PlatformFuncMgr::Instance().SetVibrator(0.5f));
}

// The cool-down between vibrations, through the hub as the game asks for them.
class VibrationCooldownTest : public HostBridgeTest {
protected:
    void SetUp() override { engine::GameObject::Create("Entry")->AddComponent<MonoFuncMgr>(); }
    PlayerSystem& player = PlayerSystem::Instance();
    PlatformFuncMgr& vibrator = PlatformFuncMgr::Instance();
};

TEST_F(VibrationCooldownTest, TwoRequestsInOneFrameVibrateOnce) {
    player.MakePhoneVibra(0.01f);
    // Dropped, not queued: the 500 never shows up, not even after the flag has cleared.
    player.MakePhoneVibra(0.5f);
    EXPECT_EQ(host.vibrations, std::vector<int64_t>{10});
    EXPECT_TRUE(vibrator.isVibration);
    game.Seconds(0.02);
    game.Frame();
    EXPECT_FALSE(vibrator.isVibration);
    player.MakePhoneVibra(0.7f);
    EXPECT_EQ(host.vibrations, (std::vector<int64_t>{10, 700}));
}

TEST_F(VibrationCooldownTest, CooldownWaitsForGameTime) {
    player.MakePhoneVibra(0.5f);
    engine::Time::SetTimeScale(0);
    // At time scale 0 these two seconds add nothing to game time, so the cool-down cannot end.
    game.Seconds(2);
    EXPECT_TRUE(vibrator.isVibration);
    player.MakePhoneVibra(0.5f);
    EXPECT_EQ(host.vibrations.size(), 1u);
    engine::Time::SetTimeScale(1);
    // 0.05 s is enough although the vibration asked for 0.5 s, so the cool-down does not last as
    // long as the vibration.
    game.Seconds(0.05);
    EXPECT_FALSE(vibrator.isVibration);
    player.MakePhoneVibra(0.5f);
    EXPECT_EQ(host.vibrations.size(), 2u);
}

TEST_F(VibrationCooldownTest, VibrationOffMakesNoVibratorAndNoCooldown) {
    player.canVibra = false;
    player.MakePhoneVibra(0.5f);
    // The switch is checked before the host is asked for a vibrator, not just before it vibrates.
    EXPECT_EQ(host.vibratorsMade, 0);
    EXPECT_TRUE(host.vibrations.empty());
    EXPECT_FALSE(vibrator.isVibration);
}

TEST_F(VibrationCooldownTest, CooldownCutShortBySwitchingTheTimerOffDoesNotBlockVibration) {
    player.MakePhoneVibra(0.5f);
    // Switching the object off has to clear the flag too. Left set with no timer to clear it, it
    // would block the requests that follow.
    MonoFuncMgr::Instance->gameObject()->SetActive(false);
    EXPECT_FALSE(vibrator.isVibration);
    player.MakePhoneVibra(0.5f); // no running timer: the cool-down cannot start, vibration still works
    EXPECT_EQ(host.vibrations.size(), 2u);
    EXPECT_FALSE(vibrator.isVibration);
}

} // namespace
