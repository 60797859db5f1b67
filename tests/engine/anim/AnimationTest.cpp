/*
 * Checks clip playback, clip parsing and the animator's state changes against small fixture
 * assets. Playback tests let the harness advance time and read the result from transforms and from
 * a Recorder component that collects the events called. The curve test instead samples a parsed
 * clip directly at chosen times, so no frame timing enters its exact comparisons.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "support/GameHarness.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {
class AnimationTest : public ::testing::Test {
protected:
    // The harness is built before SetUp runs, so these roots are set after its own setup. The
    // macro must be a string literal for the path to join on.
    void SetUp() override { Application::SetContentRoots({POPTOWN_SOURCE_CONTENT_DIR "/../tests/fixtures"}); }
    poptown::test::GameHarness game;
};
} // namespace

TEST_F(AnimationTest, ClipMovesTogglesWritesFieldsAndCallsEventsOnce) {
    GameObject* root = GameObject::Create("Dancer");
    GameObject* hand = GameObject::Create("Hand", root->transform());
    auto* rec = root->AddComponent<Recorder>();
    auto* anim = root->AddComponent<Animation>();
    anim->clip = "Assets/Test/Anim/Wave.anim";
    anim->Play();
    game.Seconds(0.25);
    EXPECT_NEAR(hand->transform()->localPosition().y, 0.5f, 0.05f);
    EXPECT_THAT(rec->Names(), ElementsAre("start"));
    game.Seconds(0.55);
    EXPECT_FALSE(hand->activeSelf());
    // Must stop the test on a mismatch, because the next line indexes the second call.
    ASSERT_THAT(rec->Names(), ElementsAre("start", "half"));
    EXPECT_NEAR(rec->calls[1].time, 0.5f, 1.0f / 60 + 1e-4); // the frame that crossed 0.5 s
    game.Seconds(0.25);
    EXPECT_FALSE(anim->isPlaying());
    // By now 1.05 s have been stepped. The height is compared without the earlier tolerance, so
    // the clip must end on its last value and not overshoot with the final frame.
    EXPECT_FLOAT_EQ(hand->transform()->localPosition().y, 2.0f);
    EXPECT_EQ(rec->level, 10);
    EXPECT_EQ(rec->calls.size(), 2u);
}

TEST_F(AnimationTest, LoopingClipCallsItsEventEveryLoopAndClipsAreReleased) {
    GameObject* go = GameObject::Create("Top");
    auto* rec = go->AddComponent<Recorder>();
    auto* anim = go->AddComponent<Animation>();
    anim->clips = {"Assets/Test/Anim/Spin.anim"};
    ASSERT_TRUE(anim->Play("Spin"));
    // A name that matches no clip is refused and leaves Spin playing, as the three ticks below
    // show.
    EXPECT_FALSE(anim->Play("Nothing"));
    game.Seconds(1.3); // ticks at 0.25, 0.75, 1.25
    EXPECT_EQ(rec->calls.size(), 3u);
    EXPECT_TRUE(anim->IsPlaying("Spin"));
    Object::DestroyImmediate(go);
    // Checked with no frame in between: the component has to give its clip back during the
    // immediate destroy.
    EXPECT_EQ(AssetDatabase::RefCount<AnimationClip>("Assets/Test/Anim/Spin.anim"), 0);
}

TEST_F(AnimationTest, BadClipsAreLoggedNotLoaded) {
    struct Case {
        const char* json;
        const char* why;
    };
    const Case cases[] = {
        {R"({"curves": [{"property": "colour", "keys": [{"t": 0, "v": 1}]}]})", "unknown property \"colour\""},
        {R"({"curves": [{"property": "localScale", "keys": []}]})", "curve localScale needs keys {t, v}"},
        {R"({"events": [{"function": "Go"}]})", "events need a time and a function"},
    };
    for (const Case& c : cases) {
        // All three texts are valid JSON, so the refusal comes from the clip rules: an unknown
        // property, an empty key list, an event without a time. The second argument is the name
        // that opens the log line.
        EXPECT_EQ(AnimationClip::Parse(nlohmann::json::parse(c.json), "x.anim"), nullptr) << c.json;
        EXPECT_TRUE(game.log().Contains(LogLevel::Error, std::string("x.anim: bad animation clip: ") + c.why)) << c.why;
    }
}

TEST_F(AnimationTest, AnimatorBoolsTriggersAndStates) {
    GameObject* go = GameObject::Create("Character");
    auto* a = go->AddComponent<Animator>();
    a->controller = "Assets/Test/Anim/Character.controller";
    a->Awake(); // content sets the address before waking; here it is set after
    EXPECT_EQ(a->currentState(), "Idle");
    a->SetBool("IsMoving", true);
    game.Frame();
    EXPECT_EQ(a->currentState(), "Run");
    a->SetTrigger("CheerUp");
    game.Frame();
    EXPECT_EQ(a->currentState(), "Cheer");
    EXPECT_FALSE(a->GetTrigger("CheerUp")); // used up by the transition
    game.Seconds(0.6);                      // the cheer clip ends, then back through Idle to Run
    // IsMoving was never cleared, and unlike a trigger a bool is not used up, so Idle leads on to
    // Run.
    EXPECT_EQ(a->currentState(), "Run");
    a->Play("Hurt");
    EXPECT_EQ(a->currentState(), "Hurt");
    a->SetBool("IsJump", true);
    game.Frame();
    // IsMoving is still true here as well, yet from Hurt the jump is what follows.
    EXPECT_EQ(a->currentState(), "Jump");
    a->SetBool("Missing", true);
    EXPECT_TRUE(game.log().Contains(LogLevel::Warning, "Animator: parameter 'Missing' does not exist on Character"));
}

// With no controller there is no parameter list to check names against, so values are simply kept,
// where the animator above warns about an unknown name.
TEST_F(AnimationTest, BareAnimatorKeepsAnyParameter) {
    auto* a = GameObject::Create("Plain")->AddComponent<Animator>();
    a->SetBool("IsJump", true);
    a->SetTrigger("CheerUp");
    a->Play("Hurt");
    game.Frame();
    EXPECT_TRUE(a->GetBool("IsJump"));
    EXPECT_TRUE(a->GetTrigger("CheerUp")); // nothing used it
    EXPECT_TRUE(a->IsInState("Hurt"));
}

TEST_F(AnimationTest, TransformCurvesSampleTheKeysNumbersExactly) {
    // Whole and fractional numbers, a jump (two keys at one time) and a key of 2 numbers, which
    // leaves its curve on the general path.
    const auto j = nlohmann::json::parse(R"({"length": 1, "curves": [
        {"property": "localPosition", "keys": [{"t": 0, "v": [1, 2, 3]}, {"t": 0.3, "v": [0.1, -0.2, 0.7]},
                                               {"t": 0.3, "v": [5, 5, 5]}, {"t": 1, "v": [1e-3, 7.25, -3]}]},
        {"property": "localScale", "keys": [{"t": 0, "v": [1, 1]}, {"t": 1, "v": [2, 3]}]}]})");
    const auto clip = AnimationClip::Parse(j, "test");
    ASSERT_TRUE(clip);
    const auto& keys = clip->curves[0].keys;
    // What the keys' JSON numbers give: a key's own value as floats, between keys the doubles interpolated.
    auto expected = [&](float t) {
        auto at = [&](size_t k, int n) { return keys[k].v[static_cast<size_t>(n)].get<double>(); };
        glm::vec3 out;
        // Keys 1 and 2 share the time 0.3, so a segment between them would divide by zero; the
        // choice is 0 to 1 or 2 to 3. At t = 0.5, u is 0.2 / 0.7, about 0.286, and x goes from 5
        // towards 0.001, giving about 3.572.
        size_t lo = t < 0.3f ? 0 : 2;
        const float u = (t - keys[lo].t) / (keys[lo + 1].t - keys[lo].t);
        // Interpolates in double and narrows once at the end. The comparison is exact, so rounding
        // to float earlier could differ in the last bit.
        for (int n = 0; n < 3; ++n) out[n] = static_cast<float>(at(lo, n) + (at(lo + 1, n) - at(lo, n)) * u);
        return out;
    };
    GameObject* go = GameObject::Create("Mover");
    for (float t : {0.05f, 0.17f, 0.29f, 0.31f, 0.5f, 0.77f, 0.99f}) {
        clip->Sample(go, t);
        EXPECT_EQ(go->transform()->localPosition(), expected(t)) << t;
        // The missing third number reads as 0, as before.
        const double u = t;
        // The keys lie at 0 and 1, so the fraction is the time itself: t = 0.5 gives (1.5, 2, 0).
        EXPECT_EQ(go->transform()->localScale(), glm::vec3(static_cast<float>(1 + u), static_cast<float>(1 + 2 * u), 0)) << t;
    }
    clip->Sample(go, 0);
    EXPECT_EQ(go->transform()->localPosition(), glm::vec3(1, 2, 3));
    clip->Sample(go, 0.3f);
    // Where two keys share a time the later one wins, so (0.1, -0.2, 0.7) is never the value at
    // 0.3 itself.
    EXPECT_EQ(go->transform()->localPosition(), glm::vec3(5, 5, 5));
    clip->Sample(go, 1);
    EXPECT_EQ(go->transform()->localPosition(), glm::vec3(1e-3f, 7.25f, -3));
}
