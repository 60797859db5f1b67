#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <map>

#include "engine/render/Material.h"

namespace engine {

int PropertyToID(const std::string& name) {
    static std::map<std::string, int> ids;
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

CommandBuffer* CommandBufferPool::Get(const std::string& name) {
    auto* b = new CommandBuffer();
    b->name = name;
    return b;
}

void CommandBufferPool::Release(CommandBuffer* buffer) { delete buffer; }

std::vector<ScriptableRenderPass*> ScriptableRenderer::TakePasses() {
    std::vector<ScriptableRenderPass*> out = std::move(queued_);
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
    feature->Create();
    rendererFeatures.push_back(std::move(feature));
}

bool ForwardRendererData::AnyActive() const {
    return std::any_of(rendererFeatures.begin(), rendererFeatures.end(), [](auto& f) { return f && f->isActive(); });
}

} // namespace engine
