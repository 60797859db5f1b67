/*
 * Declares a render pass that carries its blur settings and two materials as plain members. The
 * constructor takes the settings, Setup then names the image to work on, and Execute records the
 * work using both.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"

// Blurs the camera image: reduce, `blurCount` vertical+horizontal passes, copy back.
class GaussianBlurRenderPass : public engine::ScriptableRenderPass {
public:
    GaussianBlurRenderPass(engine::RenderPassEvent event, std::shared_ptr<engine::Material> verticalBlurMat,
                           std::shared_ptr<engine::Material> horizontalBlurMat, std::string profilerTag, int downSample,
                           int blurCount, float intensity);

    std::shared_ptr<engine::Material> m_verticalBlurMat;
    std::shared_ptr<engine::Material> m_HorizontalBlurMat;
    engine::FilterMode filterMode = engine::FilterMode::Point;
    // 0 leaves out the blur materials and just shrinks and enlarges the image.
    int blurCount = 1;
    // A number of halvings, not a divisor: 3 makes each side an eighth.
    int downSample = 1;
    // Goes to the materials as "_offset", on y for the vertical pass and on x for the horizontal
    // one.
    float intensity = 0;
    engine::RenderTargetIdentifier source;
    engine::RenderTargetHandle destination;
    engine::RenderTargetHandle m_temporaryColorTexture01;
    engine::RenderTargetHandle m_temporaryColorTexture02;
    engine::RenderTargetHandle m_temporaryColorTexture03;
    std::string m_ProfilerTag;

    void Setup(engine::RenderTargetIdentifier src, engine::RenderTargetHandle dst);
    void Execute(engine::ScriptableRenderContext& context, engine::RenderingData& renderingData) override;
};
