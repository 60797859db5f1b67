/*
 * Turns renderer configuration into blur settings and queues a blur pass made from them. Configure
 * fills blursettings, Create copies them into a new pass, and AddRenderPasses points that pass at
 * the camera's colour target and enqueues it. Because the pass holds copies, a later change to
 * blursettings reaches it through another Create.
 */
#include "game/services/GaussianBlurRenderPassFeature.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"

using namespace engine;

void GaussianBlurRenderPassFeature::Create() {
    m_gaussianBlurRenderPass = std::make_unique<GaussianBlurRenderPass>(
        blursettings.renderPassEvent, blursettings.m_VerticalBlurMat, blursettings.m_HorizontalBlurMat, name,
        blursettings.downSample, blursettings.blurCount, blursettings.intensity);
}

// One halving less than the pass is set to make, kept within 0 to 30: downSample 3 gives 2, while
// 1 and 0 both give 0.
int GaussianBlurRenderPassFeature::cameraImageReduction() const {
    return std::clamp(blursettings.downSample - 1, 0, 30);
}

void GaussianBlurRenderPassFeature::AddRenderPasses(ScriptableRenderer& renderer, RenderingData&) {
    // Both materials are checked before the pass is queued, because its Execute dereferences them.
    if (!blursettings.m_VerticalBlurMat) {
        Log::Error("missing verticalmat");
        return;
    }
    if (!blursettings.m_HorizontalBlurMat) {
        Log::Error("missing horizontalmat");
        return;
    }
    if (!m_gaussianBlurRenderPass) Create();
    m_gaussianBlurRenderPass->Setup(renderer.cameraColorTarget(), m_renderTargetHandle);
    // The renderer gets a plain pointer and the feature keeps ownership, so the pass must stay
    // alive while it is queued.
    renderer.EnqueuePass(m_gaussianBlurRenderPass.get());
}

bool GaussianBlurRenderPassFeature::Configure(const nlohmann::json& s, std::string& error) {
    auto material = [&](const char* key, std::shared_ptr<Material>& out) {
        if (!s.contains(key)) return true; // missing: logged every frame while active, as the pass needs it
        const auto& v = s[key];
        Material m;
        if (v.is_string()) {
            auto* loaded = AssetDatabase::Load<Material>(v.get<std::string>());
            if (!loaded) return error = std::string(key) + ": no material " + v.get<std::string>(), false;
            // Copied before the release, so the settings hold a Material object of their own and
            // not the pointer being given up.
            m = *loaded;
            AssetDatabase::Release<Material>(v.get<std::string>());
        } else if (!Material::FromJson(v, m, error)) {
            return error = std::string(key) + ": " + error, false;
        }
        out = std::make_shared<Material>(m);
        return true;
    };
    if (!material("verticalBlurMat", blursettings.m_VerticalBlurMat)) return false;
    if (!material("horizontalBlurMat", blursettings.m_HorizontalBlurMat)) return false;
    if (s.contains("downSample")) {
        // The type is tested first, so get<int> sees integers alone: 2.0 is a floating-point value
        // to the JSON library and is refused, as is -1. Without the key the present setting stays.
        if (!s["downSample"].is_number_integer() || s["downSample"].get<int>() < 0)
            return error = "downSample: expected a whole number from 0", false;
        blursettings.downSample = s["downSample"].get<int>();
    }
    if (s.contains("blurCount")) {
        if (!s["blurCount"].is_number_integer() || s["blurCount"].get<int>() < 0)
            return error = "blurCount: expected a whole number from 0", false;
        blursettings.blurCount = s["blurCount"].get<int>();
    }
    if (s.contains("intensity")) {
        if (!s["intensity"].is_number()) return error = "intensity: expected a number", false;
        blursettings.intensity = s["intensity"].get<float>();
    }
    return true;
}

void GaussianBlurRenderPassFeature::RegisterType() {
    RendererFeatureTypes::Register("GaussianBlurRenderPassFeature",
                                   [] { return std::make_shared<GaussianBlurRenderPassFeature>(); });
}
