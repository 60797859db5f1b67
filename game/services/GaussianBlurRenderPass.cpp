/*
 * Records one frame's blur into a pooled command buffer and hands it to the render context. Setup
 * must name the image before Execute runs; Execute shrinks that image into a temporary one, passes
 * it through the vertical and horizontal materials by way of three temporaries, and writes the
 * result back over the same source. Both materials must be set once blurCount is above 0, since
 * the loop dereferences them.
 */
#include "game/services/GaussianBlurRenderPass.h"

using namespace engine;

GaussianBlurRenderPass::GaussianBlurRenderPass(RenderPassEvent event, std::shared_ptr<Material> verticalBlurMat,
                                               std::shared_ptr<Material> horizontalBlurMat, std::string profilerTag,
                                               int downSample_, int blurCount_, float intensity_)
    : m_verticalBlurMat(std::move(verticalBlurMat)),
      m_HorizontalBlurMat(std::move(horizontalBlurMat)),
      blurCount(blurCount_),
      downSample(downSample_),
      intensity(intensity_),
      m_ProfilerTag(std::move(profilerTag)) {
    renderPassEvent = event;
    m_temporaryColorTexture01.Init("_temporaryColorTexture1");
    m_temporaryColorTexture02.Init("_temporaryColorTexture2");
    m_temporaryColorTexture03.Init("_temporaryColorTexture3");
}

void GaussianBlurRenderPass::Setup(RenderTargetIdentifier src, RenderTargetHandle dst) {
    source = src;
    destination = dst;
}

void GaussianBlurRenderPass::Execute(ScriptableRenderContext& context, RenderingData& renderingData) {
    CommandBuffer* cmd = CommandBufferPool::Get(m_ProfilerTag);
    RenderTextureDescriptor desc = renderingData.cameraData.cameraTargetDescriptor;
    // Shifts past the width would be undefined; a huge setting means the smallest image.
    const int shift = downSample < 0 ? 0 : (downSample > 30 ? 30 : downSample);
    // Each step halves both sides: with downSample 2, 1920 x 1080 becomes 480 x 270, a sixteenth
    // of the pixels to blur.
    desc.width >>= shift;
    desc.height >>= shift;
    // The temporaries take colour copies, so they need no depth buffer.
    desc.depthBufferBits = 0;
    cmd->GetTemporaryRT(m_temporaryColorTexture01.id, desc, filterMode);
    cmd->GetTemporaryRT(m_temporaryColorTexture02.id, desc, filterMode);
    cmd->GetTemporaryRT(m_temporaryColorTexture03.id, desc, filterMode);
    cmd->BeginSample("GaussianBlur");
    cmd->Blit(source, m_temporaryColorTexture03.Identifier());
    // The last horizontal pass's image goes back to the source itself: copying it into the third
    // image first (same size, same pixels) would be one more pass for the renderer to wait on.
    RenderTargetIdentifier blurred = m_temporaryColorTexture03.Identifier();
    // With blurCount 2 the image goes from source to 03, 01, 02, back to 03, 01, 02, and then to
    // source. With 0 the loop is skipped and the copy in 03 goes back, changed by the resizing
    // alone.
    for (int i = 0; i < blurCount; ++i) {
        if (i > 0) cmd->Blit(m_temporaryColorTexture02.Identifier(), m_temporaryColorTexture03.Identifier());
        m_verticalBlurMat->SetVector("_offset", {0, intensity, 0, 0});
        cmd->Blit(m_temporaryColorTexture03.Identifier(), m_temporaryColorTexture01.Identifier(), m_verticalBlurMat.get());
        m_HorizontalBlurMat->SetVector("_offset", {intensity, 0, 0, 0});
        cmd->Blit(m_temporaryColorTexture01.Identifier(), m_temporaryColorTexture02.Identifier(),
                  m_HorizontalBlurMat.get());
        blurred = m_temporaryColorTexture02.Identifier();
    }
    cmd->Blit(blurred, source);
    cmd->EndSample("GaussianBlur");
    context.ExecuteCommandBuffer(*cmd);
    // Goes back to the pool after the context has taken the commands; released sooner, the buffer
    // could be handed out again while still needed.
    CommandBufferPool::Release(cmd);
}
