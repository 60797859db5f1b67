/*
 * Covers loading clips, playing them through AudioSource, and the two audio back ends. The fixture
 * points the content root at the test fixtures, switches Audio to the null back end and gives each
 * of its tests a fresh source, so playback can be read from the back end's list of playing voices
 * while the harness moves time on. Clips are fetched from AssetDatabase by address and counted:
 * releasing one does not yet drop it, which happens at UnloadUnusedAssets. The last two tests need
 * no fixture and check the ogg header reader and the null back end's history on their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#define STB_VORBIS_HEADER_ONLY
#include <nlohmann/json.hpp>
#include <stb_vorbis.h>

#include "engine/app/EngineRegistration.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/reflect/ComponentRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudio.h"
#include "engine/audio/OpenALAudio.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "support/GameHarness.h"

using namespace engine;

namespace {
const char* kHalf = "Assets/Test/Audio/beep_half.ogg";
const char* kMusic = "Assets/Test/Audio/music_two.ogg";

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetContentRoots({POPTOWN_SOURCE_CONTENT_DIR "/../tests/fixtures"});
        // The null back end has to be in place before the cast below, which gives a null pointer
        // for any other back end; the tests then read playing voices through that pointer.
        Audio::UseNull();
        null = dynamic_cast<NullAudio*>(&Audio::Backend());
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    }
    // Built before SetUp runs, and anew for each test, so the Speaker object is created with a
    // harness already there.
    poptown::test::GameHarness game;
    NullAudio* null = nullptr;
    AudioSource* source = nullptr;
};
} // namespace

TEST_F(AudioSourceTest, ClipLengthsComeFromTheOggWithoutAnyDevice) {
    AudioClip* half = AssetDatabase::Load<AudioClip>(kHalf);
    AudioClip* music = AssetDatabase::Load<AudioClip>(kMusic);
    ASSERT_TRUE(half && music);
    EXPECT_NEAR(half->length, 0.5f, 0.01f);
    EXPECT_EQ(half->channels, 1);
    EXPECT_NEAR(music->length, 2.0f, 0.01f);
    EXPECT_EQ(music->channels, 2);
    EXPECT_EQ(music->frequency, 22050);
    // samples counts per channel, so the stereo buffer holds two values for each: about 44100 at
    // 22050 Hz over 2 s, hence about 88200 values.
    EXPECT_EQ(music->data->Pcm().size(), size_t(music->samples) * 2);
    AssetDatabase::Release<AudioClip>(kHalf);
    AssetDatabase::Release<AudioClip>(kMusic);
}

TEST_F(AudioSourceTest, NotAnOggIsALoggedNull) {
    // Bad bytes end in a null return and a logged error that carries the given name, not in an
    // exception.
    EXPECT_EQ(AudioClip::FromOgg({1, 2, 3, 4}, "junk.ogg"), nullptr);
    EXPECT_TRUE(game.log().Contains(LogLevel::Error, "AudioClip: not an ogg vorbis file: junk.ogg"));
}

TEST_F(AudioSourceTest, OneShotsOverlapScaleWithVolumeAndStopCutsAll) {
    AudioClip* half = AssetDatabase::Load<AudioClip>(kHalf);
    source->SetVolume(0.5f);
    source->PlayOneShot(half, 1);
    source->PlayOneShot(half, 2);
    ASSERT_EQ(null->Playing().size(), 2u);
    // The gain is the source's volume times the shot's own scale: 0.5 * 1 = 0.5 here and 0.5 * 2 =
    // 1.0 for the second.
    EXPECT_FLOAT_EQ(null->Playing()[0].gain, 0.5f);
    EXPECT_FLOAT_EQ(null->Playing()[1].gain, 1.0f);
    // A volume change reaches shots that are already sounding, and a gain of zero does not end
    // them.
    source->SetVolume(0);
    EXPECT_EQ(source->oneShotsPlaying(), 2); // silenced, still sounding
    EXPECT_FLOAT_EQ(null->Playing()[1].gain, 0.0f);
    source->Stop();
    EXPECT_EQ(null->Playing().size(), 0u);
    AssetDatabase::Release<AudioClip>(kHalf);
}

TEST_F(AudioSourceTest, PlayEndsAfterTheClipUnlessLooping) {
    AudioClip* half = AssetDatabase::Load<AudioClip>(kHalf);
    source->SetClip(half);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Just past the clip's 0.5 s, so a source that does not loop has run out.
    game.Seconds(0.6);
    EXPECT_FALSE(source->isPlaying());
    source->SetLoop(true);
    source->Play();
    game.Seconds(1.3);
    EXPECT_TRUE(source->isPlaying());
    // The time wraps at the clip's length: 1.3 s is two full rounds of 0.5 s and 0.3 s into the
    // third. The tolerance leaves room for whole frames of 1/60 s.
    EXPECT_NEAR(source->time(), 0.3f, 0.05f);
    source->gameObject()->SetActive(false); // a disabled source falls silent
    EXPECT_FALSE(source->isPlaying());
    AssetDatabase::Release<AudioClip>(kHalf);
    EXPECT_EQ(source->clip(), half); // kept, unreferenced, until the unused-asset unload
    AssetDatabase::UnloadUnusedAssets();
    EXPECT_EQ(source->clip(), nullptr); // a dropped asset reads as no clip
}

TEST_F(AudioSourceTest, OpenALNullDeviceOpensAndPlays) {
    // Has to be set before the device is opened. The last argument, 0, leaves a driver already
    // chosen in the environment as it is.
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto al = OpenALAudio::Open();
    ASSERT_NE(al, nullptr);
    AudioClip* half = AssetDatabase::Load<AudioClip>(kHalf);
    VoiceId v = al->Start(*half, 2.0f, false);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(al->IsPlaying(v));
    // The asset may go while the voice still sounds: the voice keeps the samples.
    AssetDatabase::Release<AudioClip>(kHalf);
    EXPECT_TRUE(al->IsPlaying(v));
    al->Stop(v);
    EXPECT_FALSE(al->IsPlaying(v));
    // An update with the voice already stopped has to pass quietly too.
    al->Update();
}

TEST_F(AudioSourceTest, AConfiguredClipIsHeldWhileTheSourceLivesAndPlaysOnStart) {
    // The prefab names its component by the string "AudioSource", so the component types have to
    // be registered before it is built.
    RegisterEngineComponents();
    GameObject* go = PrefabLoader::Build(nlohmann::json::parse(R"({"name": "Jingle", "components": [
        {"type": "AudioSource", "clipAddress": "Assets/Test/Audio/beep_half.ogg", "playOnAwake": true, "loop": true}]})"),
                                         nullptr, "jingle.prefab");
    ASSERT_NE(go, nullptr);
    // The one reference is the source's own: the test has not loaded the clip itself.
    EXPECT_EQ(AssetDatabase::RefCount<AudioClip>(kHalf), 1);
    game.Frame();
    EXPECT_TRUE(go->GetComponent<AudioSource>()->isPlaying());
    Object::Destroy(go);
    // Destroy only queues the object. This frame carries it out, which gives back the clip's
    // reference and ends the voice, although it loops.
    game.Frame();
    EXPECT_EQ(AssetDatabase::RefCount<AudioClip>(kHalf), 0);
    EXPECT_TRUE(null->Playing().empty());
}

// A clip loaded again after the unload is a new clip (sources holding the old one lose it), made
// from the file as it is now: rewritten, it gives its new length; turned to junk, each load logs.
TEST_F(AudioSourceTest, AClipBackAfterTheUnloadIsNewAndFollowsItsFile) {
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    const auto root = std::filesystem::temp_directory_path() / ("clips-" + std::to_string(::getpid()));
    const auto dir = root / "Assets/Test/Audio";
    std::filesystem::create_directories(dir);
    const std::filesystem::path fixtures = POPTOWN_SOURCE_CONTENT_DIR "/../tests/fixtures/Assets/Test/Audio";
    const auto file = dir / "swap.ogg";
    const char* address = "Assets/Test/Audio/swap.ogg";
    std::filesystem::copy_file(fixtures / "beep_half.ogg", file);
    // From here on the address leads into the temporary folder, where the file can be rewritten
    // without touching the fixtures.
    Application::SetContentRoots({root.string()});

    // Gives the clip back held by the returned pointer alone. The share is taken before the
    // release and the unload, or the clip could be gone before the caller sees it. A failed load
    // gives null and has no reference to release.
    const auto load = [&] {
        AudioClip* c = AssetDatabase::Load<AudioClip>(address);
        std::shared_ptr<AudioClip> held = c ? c->shared_from_this() : nullptr;
        if (c) AssetDatabase::Release<AudioClip>(address);
        AssetDatabase::UnloadUnusedAssets();
        return held;
    };
    std::shared_ptr<AudioClip> first = load();
    ASSERT_TRUE(first);
    const std::weak_ptr<AudioClip> old = first;
    first.reset();
    // Nothing else kept the clip alive, so the next load cannot be handing out the same object.
    EXPECT_TRUE(old.expired());
    std::shared_ptr<AudioClip> again = load();
    ASSERT_TRUE(again);
    EXPECT_NEAR(again->length, 0.5f, 0.01f);

    // Without overwrite_existing the copy would throw, as the file is already there.
    std::filesystem::copy_file(fixtures / "beep_one.ogg", file, std::filesystem::copy_options::overwrite_existing);
    std::shared_ptr<AudioClip> rewritten = load();
    ASSERT_TRUE(rewritten);
    EXPECT_NEAR(rewritten->length, 1.0f, 0.01f);

    std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a sound";
    EXPECT_EQ(load(), nullptr);
    EXPECT_EQ(load(), nullptr);
    const auto errors = game.log().Texts(LogLevel::Error);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "AudioClip: not an ogg vorbis file: " + std::string(address)), 2);
    std::filesystem::remove_all(root);
}

// The lengths read from the ogg pages are the decoder's, for every sound the game ships.
TEST(AudioClipInfo, PageHeadersGiveTheDecodersFormatAndLength) {
    int files = 0;
    for (const char* root : {POPTOWN_SOURCE_CONTENT_DIR, POPTOWN_SOURCE_CONTENT_DIR "/../tests/fixtures"})
        for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
            if (e.path().extension() != ".ogg") continue;
            std::ifstream in(e.path(), std::ios::binary);
            // The extra parentheses around the first iterator keep this line from being read as a
            // function declaration.
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            int channels = 0, frequency = 0;
            uint32_t samples = 0;
            ASSERT_TRUE(AudioClip::ReadOggInfo(bytes, channels, frequency, samples)) << e.path();
            int error = 0;
            // The decoder reads straight from bytes and keeps no copy, so the vector has to
            // outlive v, which is closed at the end of each round.
            stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
            ASSERT_NE(v, nullptr) << e.path();
            const stb_vorbis_info info = stb_vorbis_get_info(v);
            EXPECT_EQ(channels, info.channels) << e.path();
            EXPECT_EQ(frequency, static_cast<int>(info.sample_rate)) << e.path();
            EXPECT_EQ(samples, stb_vorbis_stream_length_in_samples(v)) << e.path();
            stb_vorbis_close(v);
            ++files;
        }
    // Without this a walk that found no ogg files would pass with nothing checked.
    EXPECT_GT(files, 10);
    // A truncated page is no ogg to the reader (the decoder then decides).
    std::vector<uint8_t> cut = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 30};
    int c = 0, f = 0;
    uint32_t n = 0;
    EXPECT_FALSE(AudioClip::ReadOggInfo(cut, c, f, n));
}

// Counting from a mark survives the history dropping its oldest half (tests count their own sounds
// after hundreds played by earlier tests in the same process).
TEST(NullAudioHistory, ClipsSinceAMarkSurviveTheTrim) {
    NullAudio null;
    AudioClip before, after;
    before.name = "before";
    after.name = "after";
    // Stops three short of the limit, so that the ten starts after the mark cross it. Adding on
    // the left avoids the unsigned wrap of a subtraction.
    for (size_t i = 0; i + 3 < NullAudio::historyLimit; ++i) null.Start(before, 1, false);
    // The mark is a running count of starts, not an index into History(), so it keeps its meaning
    // when old entries are dropped.
    const size_t mark = null.startedCount();
    for (int i = 0; i < 10; ++i) null.Start(after, 1, false);
    EXPECT_LT(null.History().size(), mark) << "the history was trimmed";
    EXPECT_EQ(null.ClipsSince(mark), std::vector<std::string>(10, "after"));
    EXPECT_TRUE(null.ClipsSince(null.startedCount()).empty());
}
