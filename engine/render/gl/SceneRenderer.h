#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include <memory>

#include "engine/render/gl/GLRenderContext.h"
#include "engine/render/gl/GLRenderer.h"

namespace engine {
class Camera;
class Graphic;
class Image;
class Text;
} // namespace engine

namespace engine::gl {

// Draws what the scenes hold: for each camera by depth the lit meshes, sprites, world text and
// particles; then the active renderer features' passes over that image; then the screen canvases
// by sorting order (never blurred or otherwise touched by the passes).
class SceneRenderer {
public:
    explicit SceneRenderer(GLRenderer& renderer) : r_(renderer) {}
    void Render(int windowWidth, int windowHeight);
    // The GL texture of a picture address (0 when there is none).
    GLuint TextureFor(const std::string& address);
    // Reads the pictures of what shows now ahead on a worker thread; no GL call, so it can run
    // before the GL context exists (the first frame's pictures while the window is made).
    void ReadAheadPicturesShown();

private:
    // Between frames while little else happens (the loading screen): read every picture ahead and
    // send a few to GL per frame, and build the shaders later frames need, one step per frame.
    void Prepare();
    // The world as one camera sees it: from the render lists, meshes first, then sprites (inside and
    // outside the masks), world text and particles.
    void DrawWorld(const Camera& camera);
    // An active renderer feature and which stretch of being on it is in.
    struct HeldFeature {
        const ScriptableRendererFeature* feature = nullptr;
        unsigned activations = 0;
        bool operator==(const HeldFeature&) const = default;
    };
    static std::vector<HeldFeature> ActiveFeatures();
    // The camera image's size for these features' passes (see cameraImageReduction) in a viewport
    // of `size`.
    static glm::ivec2 CameraImageSize(const std::vector<const ScriptableRendererFeature*>& features, glm::ivec2 size);
    void DrawMeshes();
    void DrawSprites();
    void DrawTextMeshes();
    void DrawParticles(const Camera& camera);
    // The screen canvases in order, without `skip` (a veil already blended into the camera image).
    void DrawCanvases(const Graphic* skip = nullptr);
    // The first graphic the canvases draw when it is a plain image over the whole screen (a window's
    // veil): presenting the camera image can blend it in the same pass.
    const Image* LeadingVeil();
    // Presents the passes' image with the leading veil blended in, then draws the canvases.
    void PresentAndDrawCanvases();
    void DrawImage(const Image& image);
    void DrawText(const Text& text);
    GLRenderer& r_;
    std::unordered_map<std::string, GLuint> textures_;
    std::unique_ptr<GLRenderContext> passes_;
    // The active features whose image the camera target holds for reuse, at this viewport size
    // (empty: none is held).
    std::vector<HeldFeature> held_;
    glm::ivec2 heldSize_{0, 0};
    int frames_ = 0;
    int warmUpStep_ = 0; // -1 once done
};

} // namespace engine::gl
