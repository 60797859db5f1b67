/*
 * Checks the blur feature by recording the drawing commands it issues, without drawing anything. A
 * helper builds a feature with chosen settings, another lets it queue its passes on a fresh
 * renderer and executes them into a recording context, and the tests then read the commands in
 * order. The later tests cover missing materials, switching through the manager and loading the
 * real settings file. Those that use the current renderer data reset it at the end, because it is
 * reached through a static accessor and would otherwise carry features into the next test.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/RenderPipeline.h"
#include "game/services/GaussianBlurRenderPassFeature.h"
#include "game/services/RenderFeatureMgr.h"
#include "support/GameHarness.h"

using namespace engine;
using Kind = CommandBuffer::Command::Kind;

namespace {
// Keeps what the pass asks the pipeline to run.
struct RecordingContext final : ScriptableRenderContext {
    std::vector<CommandBuffer::Command> commands;
    void ExecuteCommandBuffer(CommandBuffer& b) override {
        // Commands are copied out, so they can be read after the pass and its buffer are finished
        // with.
        commands.insert(commands.end(), b.commands().begin(), b.commands().end());
    }
};

std::shared_ptr<GaussianBlurRenderPassFeature> Feature(int downSample, int blurCount, float intensity, bool materials = true) {
    auto f = std::make_shared<GaussianBlurRenderPassFeature>();
    f->name = "Blur";
    f->blursettings.downSample = downSample;
    f->blursettings.blurCount = blurCount;
    f->blursettings.intensity = intensity;
    // Without materials both pointers stay null, which is how the logging test provokes its
    // errors.
    if (materials) {
        f->blursettings.m_VerticalBlurMat = std::make_shared<Material>();
        f->blursettings.m_HorizontalBlurMat = std::make_shared<Material>();
    }
    return f;
}

std::vector<CommandBuffer::Command> RunPasses(GaussianBlurRenderPassFeature& f) {
    ScriptableRenderer renderer;
    RenderingData data;
    // The depth of 24 bits is deliberate: the reduced images are later expected to have none.
    data.cameraData.cameraTargetDescriptor = {540, 960, 24};
    f.AddRenderPasses(renderer, data);
    RecordingContext ctx;
    for (auto* p : renderer.TakePasses()) p->Execute(ctx, data);
    return ctx.commands;
}
} // namespace

TEST(Blur, PassReducesBlursAndCopiesBack) {
    poptown::test::GameHarness h;
    // Each downSample step halves both sides: 540x960 becomes 270x480 at 1 and 135x240 at 2. For n
    // rounds above zero the blits are one copy in, 2n blurs, n - 1 copies between and one copy
    // back, so 3 rounds give 1 + 6 + 2 + 1 = 10.
    struct Case {
        int downSample, blurCount;
        int width, height;
        size_t blits;
    } cases[] = {
        {1, 0, 270, 480, 2},  // only the copy into the reduced image and back
        {0, 1, 540, 960, 4},  // full resolution: the last round's image goes straight back
        {2, 3, 135, 240, 10}, // three vertical + horizontal rounds, a copy between rounds
    };
    for (const auto& c : cases) {
        auto f = Feature(c.downSample, c.blurCount, 1.5f);
        f->Create();
        auto cmds = RunPasses(*f);
        ASSERT_GE(cmds.size(), 3u);
        // The first three commands must reserve the temporary images, all at the reduced size,
        // before any blit uses them.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(cmds[static_cast<size_t>(i)].kind, Kind::GetTemporaryRT);
            EXPECT_EQ(cmds[static_cast<size_t>(i)].desc.width, c.width);
            EXPECT_EQ(cmds[static_cast<size_t>(i)].desc.height, c.height);
            EXPECT_EQ(cmds[static_cast<size_t>(i)].desc.depthBufferBits, 0);
            EXPECT_EQ(cmds[static_cast<size_t>(i)].filter, FilterMode::Point);
        }
        std::vector<CommandBuffer::Command> blits;
        for (auto& cmd : cmds)
            if (cmd.kind == Kind::Blit) blits.push_back(cmd);
        ASSERT_EQ(blits.size(), c.blits);
        EXPECT_EQ(blits.front().source.id, 0);          // from the camera image
        EXPECT_EQ(blits.back().destination.id, 0);      // and back into it
        if (c.blurCount > 0) {
            // Blit 0 is the copy in, so the first round's vertical and horizontal blurs are blits
            // 1 and 2. The intensity goes into y for one and x for the other.
            ASSERT_TRUE(blits[1].material && blits[2].material);
            EXPECT_EQ(blits[1].material->GetVector("_offset"), glm::vec4(0, 1.5f, 0, 0)); // vertical
            EXPECT_EQ(blits[2].material->GetVector("_offset"), glm::vec4(1.5f, 0, 0, 0)); // horizontal
            // The last horizontal pass's image is what goes back.
            ASSERT_TRUE(blits[blits.size() - 2].material);
            // With ten blits this compares blit 9's source with blit 8's destination, which
            // catches copying back a stale image.
            EXPECT_EQ(blits.back().source, blits[blits.size() - 2].destination);
        }
    }
}

TEST(Blur, MissingMaterialsAreLoggedAndNothingIsQueued) {
    poptown::test::GameHarness h;
    auto f = Feature(1, 1, 1, false);
    f->Create();
    EXPECT_TRUE(RunPasses(*f).empty());
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "missing verticalmat"));
    // Only the vertical material is filled in, because the horizontal error shows up once the
    // vertical check passes. The settings are changed without a second Create, so they must be
    // read when passes are added.
    f->blursettings.m_VerticalBlurMat = std::make_shared<Material>();
    EXPECT_TRUE(RunPasses(*f).empty());
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "missing horizontalmat"));
}

TEST(Blur, RenderFeatureMgrSwitchesTheBlur) {
    poptown::test::GameHarness h;
    auto& data = ForwardRendererData::Current();
    auto f = Feature(1, 1, 1);
    data.AddFeature(f);
    // Switched on first, so that finding it off below can only be the manager's doing.
    f->SetActive(true);
    auto* mgr = GameObject::Create("Render")->AddComponent<RenderFeatureMgr>();
    EXPECT_FALSE(f->isActive()); // off when the manager is created
    mgr->SetBlurState(true);
    // The repeated call guards against toggling: asking for on twice must leave the blur on.
    mgr->SetBlurState(true);
    EXPECT_TRUE(f->isActive());
    mgr->SetBlurState(false);
    EXPECT_FALSE(f->isActive());
    data.ResetForTests();
    mgr->SetBlurState(true); // no blur feature: nothing happens
}

TEST(Blur, TheShippedRendererConfigurationLoads) {
    poptown::test::GameHarness h;
    GaussianBlurRenderPassFeature::RegisterType();
    auto& data = ForwardRendererData::Current();
    ASSERT_TRUE(data.Load("Assets/Settings/ForwardRenderer.json"));
    ASSERT_EQ(data.rendererFeatures.size(), 1u);
    // The pointer is borrowed from the feature list, so it is used only before the reset at the
    // end.
    auto* blur = dynamic_cast<GaussianBlurRenderPassFeature*>(data.rendererFeatures[0].get());
    ASSERT_NE(blur, nullptr);
    EXPECT_FALSE(blur->isActive());
    EXPECT_TRUE(blur->reuseImage); // the settlement's backdrop is blurred once
    EXPECT_TRUE(blur->blursettings.m_VerticalBlurMat && blur->blursettings.m_HorizontalBlurMat);
    // An empty log means the load raised no complaint, for instance about a material it could not
    // find.
    EXPECT_TRUE(h.log().Lines().empty());
    data.ResetForTests();
}
