#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "game/services/GaussianBlurRenderPass.h"

// The renderer feature that queues the background blur behind the settlement window.
class GaussianBlurRenderPassFeature : public engine::ScriptableRendererFeature {
public:
    struct BlurSettings {
        engine::RenderPassEvent renderPassEvent = engine::RenderPassEvent::BeforeRenderingPostProcessing;
        std::shared_ptr<engine::Material> m_VerticalBlurMat;   // takes "_offset"
        std::shared_ptr<engine::Material> m_HorizontalBlurMat; // takes "_offset"
        std::string textureId = "_ScreenTexture";
        int downSample = 1;
        int blurCount = 1;
        float intensity = 0;
    };

    BlurSettings blursettings;
    engine::RenderTargetHandle m_renderTargetHandle;
    std::unique_ptr<GaussianBlurRenderPass> m_gaussianBlurRenderPass;

    void Create() override;
    void AddRenderPasses(engine::ScriptableRenderer& renderer, engine::RenderingData& renderingData) override;
    // Settings from the renderer configuration: {"verticalBlurMat": material or .mat address,
    // "horizontalBlurMat": ..., "downSample": 1, "blurCount": 1, "intensity": 0}.
    bool Configure(const nlohmann::json& settings, std::string& error) override;
    std::vector<const engine::Material*> materials() const override {
        return {blursettings.m_VerticalBlurMat.get(), blursettings.m_HorizontalBlurMat.get()};
    }
    // The pass first reduces the image by 2^downSample with a bilinear copy, which averages 2 x 2
    // texels of the image it reads: an image one halving finer than the reduced one gives that
    // copy as many samples per texel as the full one does.
    int cameraImageReduction() const override;

    // Registers the type for renderer configuration files.
    static void RegisterType();
};
