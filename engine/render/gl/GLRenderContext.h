#pragma once
#include <epoxy/gl.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/gl/GLShader.h"

namespace engine::gl {

// Runs render passes' command buffers on GL: the camera's colour image is an off-screen target
// (id 0) while features are active; temporary targets are allocated by id; blits draw a
// full-screen triangle through a copy shader or a material's shader (a GLSL fragment body read
// from the content address in the material's `shader`, given `_MainTex`, `_MainTex_TexelSize`,
// `_Color` and the material's named vectors).
class GLRenderContext final : public ScriptableRenderContext {
public:
    GLRenderContext();
    ~GLRenderContext() override;

    // Binds the camera target of the given size (created or resized as needed), cleared.
    void BeginCamera(int width, int height);
    // Makes the camera target of this size ahead, drawing nothing.
    void MakeCamera(int width, int height);
    // Draws the camera image into the current framebuffer's viewport. It may be drawn again on later
    // frames without BeginCamera: the image is kept until then. `veil` is blended over it in the
    // same pass, as a full-screen quad of that colour drawn next would be (one pass over the
    // window's pixels instead of two).
    void PresentCamera(Color veil = Color::Clear());
    void ExecuteCommandBuffer(CommandBuffer& buffer) override;
    // Builds and runs once every shader a pass chain with these materials uses (copies included),
    // on tiny targets, and makes the camera target: the frame that switches a feature on then
    // compiles nothing. Leaves the current framebuffer bound; draws into it (clear it afterwards).
    void WarmUp(const std::vector<const Material*>& materials, int width, int height);

private:
    struct Target {
        GLuint fbo = 0, texture = 0, depth = 0;
        int width = 0, height = 0;
        FilterMode filter = FilterMode::Point;
    };
    void Make(Target& t, int w, int h, bool withDepth, FilterMode filter);
    void Free(Target& t);
    Target* Find(int id);
    GLShader* ShaderFor(const Material* material);
    void Blit(const Target& src, const Target& dst, const Material* material);
    void DrawFullscreen();
    // The plain copy that ends a pass chain (a small image back into the camera's) waits: presenting
    // draws the small image straight into the window, one full-size copy fewer. Anything else
    // that touches either image first makes the copy.
    void CopyPendingIntoCamera();
    const Target& CameraImage() const { return pending_ ? *pending_ : camera_; }

    Target camera_;
    const Target* pending_ = nullptr; // the image the camera holds by a waiting copy
    std::map<int, Target> temporaries_;
    std::map<std::string, std::unique_ptr<GLShader>> shaders_;
    GLShader copy_;
    GLShader present_;
    GLint presentVeil_ = -1;
    GLuint vao_ = 0;
    GLint savedFbo_ = 0;
    GLint savedViewport_[4] = {};
};

} // namespace engine::gl
