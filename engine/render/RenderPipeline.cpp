/*
 * Records drawing commands for a backend to run later, orders queued passes, and builds the
 * renderer's feature list from a JSON file. The command buffer methods only append entries, so
 * nothing is drawn until a render context walks the list. Load finds a factory for each entry by
 * its type name, so a type must be registered before a file that names it is loaded. The id table,
 * the factory table and the current configuration are static and last for the whole run.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"

namespace engine {

int PropertyToID(const std::string& name) {
    static std::map<std::string, int> ids;
    // The size is read before the insertion, so the first name gets 1 and the second 2, and 0
    // stays free for the camera image. For a known name emplace adds nothing and the old id comes
    // back.
    auto [it, added] = ids.emplace(name, static_cast<int>(ids.size()) + 1);
    return it->second;
}

void CommandBuffer::GetTemporaryRT(int id, const RenderTextureDescriptor& desc, FilterMode filter) {
    Command c{Command::Kind::GetTemporaryRT};
    c.target = id;
    c.desc = desc;
    c.filter = filter;
    commands_.push_back(std::move(c));
}

void CommandBuffer::ReleaseTemporaryRT(int id) {
    Command c{Command::Kind::ReleaseTemporaryRT};
    c.target = id;
    commands_.push_back(std::move(c));
}

void CommandBuffer::Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination, const Material* material) {
    Command c{Command::Kind::Blit};
    c.source = source;
    c.destination = destination;
    // Without a material the command's pointer stays null, which marks a plain copy.
    if (material) c.material = std::make_shared<Material>(*material);
    commands_.push_back(std::move(c));
}

void CommandBuffer::BeginSample(const std::string& sample) {
    Command c{Command::Kind::BeginSample};
    c.name = sample;
    commands_.push_back(std::move(c));
}

void CommandBuffer::EndSample(const std::string& sample) {
    Command c{Command::Kind::EndSample};
    c.name = sample;
    commands_.push_back(std::move(c));
}

// The caller owns the result and must hand it back through Release once; each call allocates a new
// buffer.
CommandBuffer* CommandBufferPool::Get(const std::string& name) {
    auto* b = new CommandBuffer();
    b->name = name;
    return b;
}

void CommandBufferPool::Release(CommandBuffer* buffer) { delete buffer; }

std::vector<ScriptableRenderPass*> ScriptableRenderer::TakePasses() {
    std::vector<ScriptableRenderPass*> out = std::move(queued_);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly before the next
    // camera queues passes.
    queued_.clear();
    std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->renderPassEvent < b->renderPassEvent; });
    return out;
}

ForwardRendererData& ForwardRendererData::Current() {
    static ForwardRendererData data;
    return data;
}

void ForwardRendererData::AddFeature(std::shared_ptr<ScriptableRendererFeature> feature) {
    if (!feature) return;
    // Create runs before the feature joins the list, so features reached through the list this way
    // have had their passes created.
    feature->Create();
    rendererFeatures.push_back(std::move(feature));
}

namespace {
std::map<std::string, RendererFeatureTypes::Factory>& Factories() {
    // Built on first use, so Register also works while other static objects are still being
    // initialised.
    static std::map<std::string, RendererFeatureTypes::Factory> f;
    return f;
}
} // namespace

void RendererFeatureTypes::Register(const std::string& type, Factory factory) { Factories()[type] = std::move(factory); }

std::shared_ptr<ScriptableRendererFeature> RendererFeatureTypes::Make(const std::string& type) {
    auto it = Factories().find(type);
    return it == Factories().end() ? nullptr : it->second();
}

bool ForwardRendererData::Load(const std::string& address) {
    auto* text = AssetDatabase::Load<TextAsset>(address);
    if (!text) return false;
    // The last argument turns parse exceptions off: broken text gives a discarded value, which
    // fails the is_object test below. The parsed tree holds its own data, so the asset can be
    // released straight after.
    auto j = nlohmann::json::parse(text->bytes.begin(), text->bytes.end(), nullptr, false);
    AssetDatabase::Release<TextAsset>(address);
    if (!j.is_object() || !j.contains("features") || !j["features"].is_array()) {
        Log::Error(address + ": expected {\"features\": [...]}");
        return false;
    }
    // Cleared only once the file's outer shape has passed, so a failed load keeps the current
    // features.
    rendererFeatures.clear();
    for (size_t i = 0; i < j["features"].size(); ++i) {
        const auto& f = j["features"][i];
        const std::string where = address + ": features[" + std::to_string(i) + "]";
        const std::string type = f.is_object() && f.contains("type") && f["type"].is_string() ? f["type"].get<std::string>() : "";
        auto feature = RendererFeatureTypes::Make(type);
        if (!feature) {
            Log::Error(where + ": unknown feature type " + type);
            continue;
        }
        feature->name = f.value("name", type);
        if (f.contains("reuseImage") && !f["reuseImage"].is_boolean()) {
            Log::Error(where + ": reuseImage: expected true or false");
            continue;
        }
        feature->reuseImage = f.value("reuseImage", false);
        std::string error;
        // Settings go in before AddFeature calls Create, so Create can rely on them.
        if (!feature->Configure(f.contains("settings") ? f["settings"] : nlohmann::json::object(), error)) {
            Log::Error(where + ": " + error);
            continue;
        }
        // Features start active, so true here counts no activation; false here and a later switch
        // on counts one.
        feature->SetActive(f.value("active", true));
        AddFeature(std::move(feature));
    }
    return true;
}

bool ForwardRendererData::AnyActive() const {
    return std::any_of(rendererFeatures.begin(), rendererFeatures.end(), [](auto& f) { return f && f->isActive(); });
}

} // namespace engine
