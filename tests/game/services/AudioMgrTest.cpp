/*
 * Drives the audio manager against a silent backend that records what is playing, at what gain,
 * and what was started before. Each test gets a fresh harness and a manager on its own object,
 * then plays clips and steps game time. Two views are compared: the backend's list shows what
 * sounds, while the asset database's reference counts show which clips are still held. The two
 * differ on purpose, because a cut effect or stopped music goes silent before its clip is
 * released.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/services/AudioMgr.h"
#include "support/GameHarness.h"

using namespace engine;

namespace {
// The release test relies on these lengths: half a second for the first effect and one second for
// the second.
const char* kHalf = "Assets/Test/Audio/beep_half.ogg";
const char* kOne = "Assets/Test/Audio/beep_one.ogg";
const char* kMusic = "Assets/Test/Audio/music_two.ogg";

class AudioMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetContentRoots({POPTOWN_SOURCE_CONTENT_DIR "/../tests/fixtures"});
        Audio::UseNull();
        // Fetched after UseNull, since the cast yields null for any other backend. The pointer
        // only observes; the backend stays with Audio.
        null = dynamic_cast<NullAudio*>(&Audio::Backend());
        mgr = GameObject::Create("Entry")->AddComponent<AudioMgr>();
    }
    int Refs(const char* a) { return AssetDatabase::RefCount<AudioClip>(a); }
    poptown::test::GameHarness game;
    NullAudio* null = nullptr;
    AudioMgr* mgr = nullptr;
};
} // namespace

TEST_F(AudioMgrTest, CreationMakesTheRootAndTwoSources) {
    ASSERT_TRUE(mgr->audioRoot);
    EXPECT_EQ(mgr->audioRoot->name(), "AudioRoot");
    EXPECT_EQ(mgr->audioRoot->transform()->parent(), mgr->transform());
    ASSERT_TRUE(mgr->mainAudioModel.source && mgr->seModel.source);
    EXPECT_NE(mgr->mainAudioModel.source.get(), mgr->seModel.source.get());
    EXPECT_EQ(mgr->GetMainAudio(), mgr->mainAudioModel.source.get());
    EXPECT_TRUE(AudioMgr::Instance == mgr);
}

TEST_F(AudioMgrTest, TwoEffectsInOneFrameBothPlayAndStopOldCutsBoth) {
    mgr->PlaySoundEffectOnce(kHalf, 1, false);
    mgr->PlaySoundEffectOnce(kOne, 1, false);
    EXPECT_EQ(null->Playing().size(), 2u);
    EXPECT_EQ(Refs(kHalf), 1);
    mgr->PlaySoundEffectOnce(kHalf, 1, true);
    ASSERT_EQ(null->Playing().size(), 1u); // the two were cut, the new one sounds
    // One reference belongs to the cut first play and one to the new play of the same clip.
    EXPECT_EQ(Refs(kHalf), 2);             // cut clips stay held until their length is over
    EXPECT_EQ(Refs(kOne), 1);
}

TEST_F(AudioMgrTest, EachEffectClipIsReleasedOneLengthAfterItsStartEvenWhenCut) {
    mgr->PlaySoundEffectOnce(kOne, 1, false);
    mgr->PlaySoundEffectOnce(kHalf, 1, true); // cuts the one-second effect at once
    EXPECT_EQ(null->Playing().size(), 1u);
    // Total time goes 0.45, 0.55, then 1.05 seconds. The half-second clip must go between the
    // first two, and the cut one-second clip only by the third.
    game.Seconds(0.45);
    EXPECT_EQ(Refs(kHalf), 1);
    game.Seconds(0.1);
    EXPECT_EQ(Refs(kHalf), 0);
    EXPECT_EQ(Refs(kOne), 1);
    EXPECT_FLOAT_EQ(mgr->clipSeconds.seconds, 0.5f);
    game.Seconds(0.5);
    EXPECT_EQ(Refs(kOne), 0);
}

TEST_F(AudioMgrTest, EffectLoudnessIsFxVolumeTimesScale) {
    mgr->SetFxVolume(50);
    mgr->PlaySoundEffectOnce(kHalf, 1, false);
    mgr->PlaySoundEffectOnce(kHalf, 2, false); // the picture tip's opening sound
    ASSERT_EQ(null->Playing().size(), 2u);
    // Volume 50 is a gain of 0.5; scale 1 leaves it there and scale 2 doubles it to 1.0.
    EXPECT_FLOAT_EQ(null->Playing()[0].gain, 0.5f);
    EXPECT_FLOAT_EQ(null->Playing()[1].gain, 1.0f);
}

TEST_F(AudioMgrTest, MusicVolumeSilencesWithoutStopping) {
    mgr->PlayMainBGM(kMusic, true);
    mgr->SetMusicVolume(0);
    game.Seconds(3);
    EXPECT_TRUE(mgr->GetMainAudio()->isPlaying());
    // The music still counts as playing at gain zero, so raising the volume later makes it audible
    // without a new start.
    EXPECT_FLOAT_EQ(null->Playing()[0].gain, 0.0f);
    mgr->SetMusicVolume(100);
    EXPECT_FLOAT_EQ(null->Playing()[0].gain, 1.0f);
}

TEST_F(AudioMgrTest, ReplayingTheLoadedMusicRestartsItWithoutLoadingAgain) {
    mgr->PlayMainBGM(kMusic, false);
    game.Seconds(1);
    EXPECT_NEAR(mgr->GetMainAudio()->time(), 1.0f, 0.05f);
    mgr->PlayMainBGM(kMusic, true);
    EXPECT_NEAR(mgr->GetMainAudio()->time(), 0.0f, 0.02f);
    EXPECT_TRUE(mgr->GetMainAudio()->loop);
    EXPECT_EQ(Refs(kMusic), 1);
    // Two starts against a single reference show that the second play reused the loaded clip.
    EXPECT_EQ(null->History().size(), 2u);
}

TEST_F(AudioMgrTest, NewMusicReleasesTheOldClipAndStopKeepsItLoaded) {
    mgr->PlayMainBGM(kMusic, true);
    mgr->StopMainBGM();
    EXPECT_FALSE(mgr->GetMainAudio()->isPlaying());
    EXPECT_EQ(Refs(kMusic), 1);
    mgr->PlayMainBGM("Assets\\Test\\Audio\\beep_one.ogg", false); // back-slashes are converted
    // Stopping kept the old clip; it is the switch to another one that drops its reference.
    EXPECT_EQ(Refs(kMusic), 0);
    EXPECT_EQ(Refs(kOne), 1);
    EXPECT_EQ(mgr->mainAudioModel.path, kOne);
    EXPECT_TRUE(mgr->GetMainAudio()->isPlaying());
}

TEST_F(AudioMgrTest, MissingClipsPlayNothingAndHoldNothing) {
    mgr->PlayMainBGM("Assets/Test/Audio/none.ogg", true);
    EXPECT_FALSE(mgr->GetMainAudio()->isPlaying());
    // A failed load leaves the path empty, so the missing address is not remembered as the loaded
    // music.
    EXPECT_EQ(mgr->mainAudioModel.path, "");
    mgr->PlaySoundEffectOnce("Assets/Test/Audio/none.ogg", 1, false);
    EXPECT_TRUE(null->Playing().empty());
    EXPECT_TRUE(game.log().Contains(LogLevel::Error, "AssetDatabase: missing address: Assets/Test/Audio/none.ogg"));
    // The second of waiting lets any delayed release run before the check that nothing is held.
    game.Seconds(1);
    EXPECT_TRUE(AssetDatabase::Held().empty());
}
