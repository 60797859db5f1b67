#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

class Camera;
struct Material;

// The rendering pipeline's extension points: renderer features add passes to a camera's frame;
// passes record command buffers that the backend runs on the camera's colour image. Headless runs
// have no backend, so no pass runs there.

enum class RenderPassEvent {
    AfterRenderingOpaques = 300,
    AfterRenderingTransparents = 500,
    BeforeRenderingPostProcessing = 550,
    AfterRendering = 1000,
};

enum class FilterMode { Point, Bilinear };

struct RenderTextureDescriptor {
    int width = 0, height = 0;
    int depthBufferBits = 0;
};

// Names of render targets as integers; 0 is the camera's colour image.
int PropertyToID(const std::string& name);

struct RenderTargetIdentifier {
    int id = 0;
    bool operator==(const RenderTargetIdentifier&) const = default;
};

struct RenderTargetHandle {
    int id = 0;
    void Init(const std::string& name) { id = PropertyToID(name); }
    RenderTargetIdentifier Identifier() const { return {id}; }
};

class CommandBuffer {
public:
    struct Command {
        enum class Kind { GetTemporaryRT, ReleaseTemporaryRT, Blit, BeginSample, EndSample } kind;
        int target = 0;
        RenderTextureDescriptor desc;
        FilterMode filter = FilterMode::Point;
        RenderTargetIdentifier source, destination;
        std::shared_ptr<const Material> material; // a copy: the material may change before it runs
        std::string name;
    };
    std::string name;

    void GetTemporaryRT(int id, const RenderTextureDescriptor& desc, FilterMode filter);
    void ReleaseTemporaryRT(int id);
    // Draws `source` into `destination`, through the material's shader when one is given (a
    // plain copy, scaled to the destination's size, otherwise).
    void Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination, const Material* material = nullptr);
    void BeginSample(const std::string& sample);
    void EndSample(const std::string& sample);
    void Clear() { commands_.clear(); }
    const std::vector<Command>& commands() const { return commands_; }

private:
    std::vector<Command> commands_;
};

class CommandBufferPool {
public:
    static CommandBuffer* Get(const std::string& name);
    static void Release(CommandBuffer* buffer);
};

class ScriptableRenderContext {
public:
    virtual ~ScriptableRenderContext() = default;
    virtual void ExecuteCommandBuffer(CommandBuffer& buffer) = 0;
};

struct CameraData {
    Camera* camera = nullptr;
    RenderTextureDescriptor cameraTargetDescriptor;
};

struct RenderingData {
    CameraData cameraData;
};

class ScriptableRenderPass {
public:
    virtual ~ScriptableRenderPass() = default;
    RenderPassEvent renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
    virtual void Execute(ScriptableRenderContext& context, RenderingData& renderingData) = 0;
};

class ScriptableRenderer {
public:
    RenderTargetIdentifier cameraColorTarget() const { return {0}; }
    void EnqueuePass(ScriptableRenderPass* pass) { queued_.push_back(pass); }
    // Queued passes in pass-event order (stable), then cleared for the next camera.
    std::vector<ScriptableRenderPass*> TakePasses();

private:
    std::vector<ScriptableRenderPass*> queued_;
};

class ScriptableRendererFeature {
public:
    virtual ~ScriptableRendererFeature() = default;
    std::string name;
    // Set for a feature whose image may be made once while it stays on (a blurred backdrop behind a
    // window): later frames show that image again and draw no world under it.
    bool reuseImage = false;
    bool isActive() const { return active_; }
    void SetActive(bool active) {
        if (active && !active_) ++activations_;
        active_ = active;
    }
    // How many times the feature was switched on: a held image is from one stretch of being on.
    unsigned activations() const { return activations_; }
    virtual void Create() = 0;
    virtual void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& renderingData) = 0;
    // The materials its passes draw with, so the renderer can build their shaders ahead (while a
    // loading screen shows) instead of in the frame that first switches the feature on.
    virtual std::vector<const Material*> materials() const { return {}; }
    // How many times the camera image may be halved in each side before the passes read it, with
    // no change they would show (a blur that starts by reducing the image reads it no finer than
    // its reduced copy needs): while only such features are on, the world is drawn that much
    // smaller. The passes are still told the full size (`cameraTargetDescriptor`).
    virtual int cameraImageReduction() const { return 0; }
    // Takes the feature's settings from the renderer configuration; false with `error` set.
    virtual bool Configure(const nlohmann::json& settings, std::string& error) {
        (void)settings, (void)error;
        return true;
    }

private:
    bool active_ = true;
    unsigned activations_ = 0;
};

// Feature types by name, for the renderer configuration file.
class RendererFeatureTypes {
public:
    using Factory = std::function<std::shared_ptr<ScriptableRendererFeature>()>;
    static void Register(const std::string& type, Factory factory);
    static std::shared_ptr<ScriptableRendererFeature> Make(const std::string& type);
};

// The forward renderer's configuration: its feature list. One per run.
class ForwardRendererData {
public:
    std::vector<std::shared_ptr<ScriptableRendererFeature>> rendererFeatures;
    static ForwardRendererData& Current();
    // Adds a feature and creates its passes.
    void AddFeature(std::shared_ptr<ScriptableRendererFeature> feature);
    // Replaces the features with those of a renderer configuration file:
    // {"features": [{"type": "...", "name": "...", "active": true, "reuseImage": false, "settings": {...}}]}.
    // A bad entry is logged and left out; the others load.
    bool Load(const std::string& address);
    bool AnyActive() const;
    void ResetForTests() { rendererFeatures.clear(); }
};

} // namespace engine
