/*
 * Runs recorded command buffers on GL, drawing passes between off-screen targets and then the
 * finished camera image into the window. A frame goes from BeginCamera, which remembers the
 * caller's framebuffer and viewport, through ExecuteCommandBuffer to PresentCamera, which draws
 * into that remembered place. A plain copy into the camera is only noted in pending_, and is
 * either made when a later command needs it or skipped by presenting its source directly.
 * Temporary targets and shaders are kept between frames for reuse. All of it needs the GL context
 * to be current, the destructor included.
 */
#include "engine/render/gl/GLRenderContext.h"

#include <fstream>
#include <glm/gtc/type_ptr.hpp>
#include <sstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"

namespace engine::gl {
namespace {
// A triangle that covers the screen; uv from the vertex id, no buffers.
const char* kFullscreenVS = R"(
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";
const char* kCopyFS = R"(
in vec2 vUV;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUV); })";
// The copy with a colour blended over it as the quads blend (source alpha, one minus source alpha,
// the alpha too); a clear colour leaves the copy exact.
const char* kPresentFS = R"(
in vec2 vUV;
uniform sampler2D _MainTex;
uniform vec4 _Veil;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, vUV);
    fragColor = vec4(_Veil.rgb * _Veil.a, _Veil.a * _Veil.a) + c * (1.0 - _Veil.a);
})";
} // namespace

GLRenderContext::GLRenderContext() {
    copy_.Build("copy", kFullscreenVS, kCopyFS);
    present_.Build("present", kFullscreenVS, kPresentFS);
    presentVeil_ = present_.Uniform("_Veil");
    // The vertex array holds no attributes, but a core profile refuses to draw without one bound.
    glGenVertexArrays(1, &vao_);
}

GLRenderContext::~GLRenderContext() {
    Free(camera_);
    for (auto& [_, t] : temporaries_) Free(t);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Replaces whatever the target held and leaves its framebuffer bound, so callers must bind their
// own afterwards. The new image's contents are undefined until something is drawn or cleared.
void GLRenderContext::Make(Target& t, int w, int h, bool withDepth, FilterMode filter) {
    Free(t);
    t.width = w;
    t.height = h;
    t.filter = filter;
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const GLint f = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    // Samples beyond the border repeat the edge pixel, so a filter near one side does not pick up
    // the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("render target incomplete");
}

void GLRenderContext::Free(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.texture) glDeleteTextures(1, &t.texture);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    // Zeroed names make a second Free harmless and make the !fbo checks elsewhere build the target
    // again.
    t = Target{};
}

void GLRenderContext::MakeCamera(int w, int h) {
    GLint bound = 0;
    // Make changes the framebuffer binding, so the caller's is read first and put back at the end.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    if (camera_.width != w || camera_.height != h || !camera_.fbo) Make(camera_, w, h, true, FilterMode::Bilinear);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
}

void GLRenderContext::BeginCamera(int w, int h) {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFbo_);
    glGetIntegerv(GL_VIEWPORT, savedViewport_);
    // A copy still waiting belongs to the previous image; the camera is cleared below, so it is
    // dropped and not made.
    pending_ = nullptr;
    if (camera_.width != w || camera_.height != h || !camera_.fbo) Make(camera_, w, h, true, FilterMode::Bilinear);
    glBindFramebuffer(GL_FRAMEBUFFER, camera_.fbo);
    // The scissor box limits glClear too, and PresentCamera leaves the test on; with it on, only
    // part of the target might be cleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, w, h);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

GLRenderContext::Target* GLRenderContext::Find(int id) {
    if (id == 0) return &camera_;
    auto it = temporaries_.find(id);
    return it == temporaries_.end() ? nullptr : &it->second;
}

GLShader* GLRenderContext::ShaderFor(const Material* m) {
    if (!m || m->shader.empty() || m->shader == "Lit") return &copy_;
    if (auto it = shaders_.find(m->shader); it != shaders_.end()) return it->second.get();
    auto file = AssetDatabase::Resolve(m->shader);
    std::unique_ptr<GLShader> shader;
    if (file.empty()) {
        Log::Error("shader not found: " + m->shader);
    } else {
        std::ifstream in(file);
        std::stringstream body;
        body << in.rdbuf();
        shader = std::make_unique<GLShader>();
        if (!shader->Build(m->shader.c_str(), kFullscreenVS, body.str())) shader.reset();
    }
    GLShader* raw = shader.get();
    shaders_[m->shader] = std::move(shader);
    return raw ? raw : &copy_;
}

// The source and destination must be different targets, as GL gives undefined results when a
// texture is read while being drawn into. The destination's framebuffer and viewport stay bound
// afterwards.
void GLRenderContext::Blit(const Target& src, const Target& dst, const Material* m) {
    GLShader* s = ShaderFor(m);
    s->Use();
    glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
    glViewport(0, 0, dst.width, dst.height);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, src.texture);
    glUniform1i(s->Uniform("_MainTex"), 0);
    // Holds one texel's size and then the image's size: a 200x100 source gives 0.005, 0.01, 200,
    // 100.
    glUniform4f(s->Uniform("_MainTex_TexelSize"), 1.0f / static_cast<float>(src.width),
                1.0f / static_cast<float>(src.height), static_cast<float>(src.width), static_cast<float>(src.height));
    if (m) {
        glUniform4f(s->Uniform("_Color"), m->color.r, m->color.g, m->color.b, m->color.a);
        for (const auto& [name, v] : m->vectors) glUniform4fv(s->Uniform(name.c_str()), 1, glm::value_ptr(v));
    }
    DrawFullscreen();
}

void GLRenderContext::DrawFullscreen() {
    // Images replace what is there: no depth, no blending.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    // Vertex ids 0, 1 and 2 give uv (0,0), (2,0) and (0,2), so corners at (-1,-1), (3,-1) and
    // (-1,3). The screen lies inside that triangle, with uv from 0 to 1 across it.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // These are switched on whatever they were before, so code around a blit must expect blending,
    // culling and depth testing to be on.
    glEnable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
}

void GLRenderContext::ExecuteCommandBuffer(CommandBuffer& buffer) {
    for (const auto& c : buffer.commands()) {
        switch (c.kind) {
        case CommandBuffer::Command::Kind::GetTemporaryRT: {
            Target& t = temporaries_[c.target];
            // Making the target again would destroy the image the camera is waiting for, so the
            // copy comes first. Map entries do not move when others are added, so pending_ can
            // point at one.
            if (pending_ == &t) CopyPendingIntoCamera();
            // Repeated halving can reach 0, which is raised to 1. A target that already fits is
            // reused with its old pixels still in it.
            const int w = std::max(1, c.desc.width), h = std::max(1, c.desc.height);
            if (t.width != w || t.height != h || t.filter != c.filter || !t.fbo) Make(t, w, h, c.desc.depthBufferBits > 0, c.filter);
            break;
        }
        case CommandBuffer::Command::Kind::ReleaseTemporaryRT: break; // kept for the next frame's same request
        case CommandBuffer::Command::Kind::Blit: {
            Target* src = Find(c.source.id);
            Target* dst = Find(c.destination.id);
            if (!src || !dst) {
                Log::Error("Blit: unknown render target in " + buffer.name);
                break;
            }
            if (src == dst) {
                Log::Error("Blit: source and destination are the same in " + buffer.name);
                break;
            }
            // The waiting copy is made before the camera is read or written, or before its source
            // is overwritten. For example, after a plain blit from B to the camera, a blit from
            // the camera to A first copies B into the camera, so A gets the right pixels.
            if (pending_ && (src == &camera_ || dst == &camera_ || dst == pending_)) CopyPendingIntoCamera();
            if (dst == &camera_ && !c.material) {
                // Until this copy is made, the camera's own texture still holds the older image;
                // CameraImage returns the right one.
                pending_ = src;
                break;
            }
            Blit(*src, *dst, c.material.get());
            break;
        }
        case CommandBuffer::Command::Kind::BeginSample:
        case CommandBuffer::Command::Kind::EndSample: break;
        }
    }
    // Blits and new targets move the binding, so later drawing is pointed back at the whole camera
    // target.
    glBindFramebuffer(GL_FRAMEBUFFER, camera_.fbo);
    glViewport(0, 0, camera_.width, camera_.height);
}

void GLRenderContext::CopyPendingIntoCamera() {
    const Target* src = pending_;
    pending_ = nullptr;
    if (src) Blit(*src, camera_, nullptr);
}

void GLRenderContext::WarmUp(const std::vector<const Material*>& materials, int width, int height) {
    // PresentCamera below draws into the saved framebuffer and viewport, so they are taken before
    // Make changes the binding.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFbo_);
    glGetIntegerv(GL_VIEWPORT, savedViewport_);
    if (camera_.width != width || camera_.height != height || !camera_.fbo)
        Make(camera_, width, height, true, FilterMode::Bilinear);
    // A software renderer compiles each shader again for images whose sides are not powers of two,
    // as a pass's reduced copies of the camera image are: the tiny targets are such too.
    Target a, b;
    Make(a, 6, 10, false, FilterMode::Point);
    Make(b, 6, 10, false, FilterMode::Point);
    // Each shader is run and not just built, since a driver may put off part of its compiling
    // until the first draw. The last copy overwrites the camera image, so anything it held is
    // lost.
    Blit(camera_, a, nullptr);
    for (const Material* m : materials)
        if (m) Blit(a, b, m);
    Blit(b, a, nullptr);
    Blit(a, camera_, nullptr);
    // The small image drawn straight into the window, as the chain's waiting last copy is.
    pending_ = &a;
    PresentCamera();
    // The pointer refers to a local target, so it must be cleared before that target is freed.
    pending_ = nullptr;
    Free(a);
    Free(b);
}

// Needs an earlier BeginCamera or WarmUp: the destination is what they saved, not what is bound
// now.
void GLRenderContext::PresentCamera(Color veil) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(savedFbo_));
    glViewport(savedViewport_[0], savedViewport_[1], savedViewport_[2], savedViewport_[3]);
    // Drawing is confined to the saved viewport, and the test stays on after the call.
    glEnable(GL_SCISSOR_TEST);
    glScissor(savedViewport_[0], savedViewport_[1], savedViewport_[2], savedViewport_[3]);
    present_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, CameraImage().texture);
    glUniform1i(present_.Uniform("_MainTex"), 0);
    // The shader does the blending itself because DrawFullscreen turns GL's off. A black veil with
    // alpha 0.5 halves the colour, and an image alpha of 1 becomes 0.25 + 0.5 = 0.75.
    glUniform4f(presentVeil_, veil.r, veil.g, veil.b, veil.a);
    DrawFullscreen();
}

} // namespace engine::gl
