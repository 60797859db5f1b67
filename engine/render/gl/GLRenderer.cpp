#include "engine/render/gl/GLRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "stb_image.h"
#include "stb_image_write.h"

namespace engine::gl {
namespace {
const char* kLitVS = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uMVP;
uniform mat3 uNormal;
out vec3 vNormal;
out vec2 vUV;
void main() {
    vNormal = uNormal * aNormal;
    vUV = aUV;
    gl_Position = uMVP * vec4(aPosition, 1.0);
})";
const char* kLitFS = R"(
in vec3 vNormal;
in vec2 vUV;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uUseTex;
uniform vec2 uTiling;
uniform vec3 uLightDir;
uniform float uAmbient;
out vec4 fragColor;
void main() {
    vec4 base = uColor;
    if (uUseTex == 1) base *= texture(uTex, vUV * uTiling);
    float diffuse = max(dot(normalize(vNormal), -uLightDir), 0.0);
    // A soft wrap keeps shadowed faces readable, as in flat-shaded casual games.
    float light = uAmbient + (1.0 - uAmbient) * (0.25 + 0.75 * diffuse);
    fragColor = vec4(base.rgb * light, base.a);
})";
const char* kFlatVS = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUV;
uniform mat4 uMVP;
uniform vec4 uRect;
out vec2 vUV;
void main() {
    vUV = mix(uRect.xy, uRect.zw, aUV);
    gl_Position = uMVP * vec4(aPosition, 1.0);
})";
// Mode 0: plain colour; 1: colour times RGBA texture; 2: colour times the alpha of a glyph texture.
const char* kFlatFS = R"(
in vec2 vUV;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uMode;
out vec4 fragColor;
void main() {
    vec4 c = uColor;
    if (uMode == 1) c *= texture(uTex, vUV);
    else if (uMode == 2) c.a *= texture(uTex, vUV).r;
    if (c.a <= 0.003) discard;
    fragColor = c;
})";

glm::vec4 V(Color c) { return {c.r, c.g, c.b, c.a}; }

void Upload(GLuint& vao, GLuint& vbo, GLuint& ebo, const MeshData& m) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(MeshVertex)), m.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glBindVertexArray(0);
}
} // namespace

GLRenderer::GLRenderer() = default;

GLRenderer::~GLRenderer() {
    for (auto& [_, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    if (quad_.vao) {
        glDeleteVertexArrays(1, &quad_.vao);
        glDeleteBuffers(1, &quad_.vbo);
        glDeleteBuffers(1, &quad_.ebo);
    }
    for (auto& [_, t] : textures_) glDeleteTextures(1, &t);
}

bool GLRenderer::Init(GlyphAtlas::CjkFace cjk) {
    if (!lit_.Build("lit", kLitVS, kLitFS) || !flat_.Build("flat", kFlatVS, kFlatFS)) return false;
    // The unit quad for sprites, text and screen rectangles: corners (0,0)-(1,1), uv the same.
    MeshData q;
    q.vertices = {{{0, 0, 0}, {0, 0, -1}, {0, 0}}, {{1, 0, 0}, {0, 0, -1}, {1, 0}},
                  {{1, 1, 0}, {0, 0, -1}, {1, 1}}, {{0, 1, 0}, {0, 0, -1}, {0, 1}}};
    q.indices = {0, 1, 2, 0, 2, 3};
    Upload(quad_.vao, quad_.vbo, quad_.ebo, q);
    quad_.count = 6;
    atlas_.Init(cjk);
    return true;
}

GLRenderer::Mesh& GLRenderer::MeshFor(PrimitiveType t) {
    auto it = meshes_.find(t);
    if (it != meshes_.end()) return it->second;
    Mesh m;
    MeshData d = Primitives::Make(t);
    Upload(m.vao, m.vbo, m.ebo, d);
    m.count = static_cast<GLsizei>(d.indices.size());
    return meshes_.emplace(t, m).first->second;
}

void GLRenderer::BeginFrame(int w, int h, Color clear, Color letterbox) {
    // The largest 9:16 rectangle inside the window, centred.
    int vw = w, vh = static_cast<int>(static_cast<float>(w) / ContentAspect());
    if (vh > h) {
        vh = h;
        vw = static_cast<int>(static_cast<float>(h) * ContentAspect());
    }
    viewport_ = {(w - vw) / 2, (h - vh) / 2, vw, vh};
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, w, h);
    glClearColor(letterbox.r, letterbox.g, letterbox.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport_.x, viewport_.y, viewport_.z, viewport_.w);
    glViewport(viewport_.x, viewport_.y, viewport_.z, viewport_.w);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW); // counter-clockwise meshes seen through the left-handed camera
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    screen_ = glm::ortho(0.0f, kRefWidth, 0.0f, kRefHeight, -1.0f, 1.0f);
}

glm::mat4 GLRenderer::LookAt(glm::vec3 eye, glm::vec3 target, glm::vec3 up) { return glm::lookAtLH(eye, target, up); }
glm::mat4 GLRenderer::Perspective(float fovY, float aspect, float n, float f) {
    return glm::perspectiveLH_NO(glm::radians(fovY), aspect, n, f);
}

void GLRenderer::SetCamera(const glm::mat4& view, const glm::mat4& projection) {
    view_ = view;
    proj_ = projection;
}

void GLRenderer::DrawPrimitive(PrimitiveType type, const glm::mat4& model, Color color, GLuint texture,
                               glm::vec2 tiling) {
    Mesh& m = MeshFor(type);
    lit_.Use();
    glm::mat4 mvp = proj_ * view_ * model;
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(lit_.Uniform("uMVP"), 1, GL_FALSE, glm::value_ptr(mvp));
    glUniformMatrix3fv(lit_.Uniform("uNormal"), 1, GL_FALSE, glm::value_ptr(nm));
    glUniform4fv(lit_.Uniform("uColor"), 1, glm::value_ptr(V(color)));
    glUniform1i(lit_.Uniform("uUseTex"), texture ? 1 : 0);
    glUniform2f(lit_.Uniform("uTiling"), tiling.x, tiling.y);
    glUniform3fv(lit_.Uniform("uLightDir"), 1, glm::value_ptr(lightDir_));
    glUniform1f(lit_.Uniform("uAmbient"), ambient_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(lit_.Uniform("uTex"), 0);
    // Mirrored scales flip the winding; draw both sides rather than lose faces.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    if (mirrored) glDisable(GL_CULL_FACE);
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    if (mirrored) glEnable(GL_CULL_FACE);
}

void GLRenderer::DrawQuadGeneric(const glm::mat4& mvp, Color color, GLuint texture, glm::vec4 uv, int mode) {
    flat_.Use();
    glUniformMatrix4fv(flat_.Uniform("uMVP"), 1, GL_FALSE, glm::value_ptr(mvp));
    glUniform4fv(flat_.Uniform("uColor"), 1, glm::value_ptr(V(color)));
    glUniform4fv(flat_.Uniform("uRect"), 1, glm::value_ptr(uv));
    glUniform1i(flat_.Uniform("uMode"), mode);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(flat_.Uniform("uTex"), 0);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(quad_.vao);
    glDrawElements(GL_TRIANGLES, quad_.count, GL_UNSIGNED_INT, nullptr);
    glEnable(GL_CULL_FACE);
}

void GLRenderer::DrawWorldQuad(const glm::mat4& model, Color color, GLuint texture, glm::vec4 uv) {
    // The unit quad is centred on the model's origin.
    glm::mat4 m = model * glm::translate(glm::mat4(1), glm::vec3(-0.5f, -0.5f, 0));
    DrawQuadGeneric(proj_ * view_ * m, color, texture, uv, texture ? 1 : 0);
}

void GLRenderer::DrawGlyphs(std::string_view utf8, const glm::mat4& base, float px, Color color, TextAlign align,
                            Color outline, float unitsPerPixel) {
    std::vector<GlyphQuad> quads;
    const float width = atlas_.Layout(utf8, px, quads);
    const GLuint tex = atlas_.Texture();
    float x0 = align == TextAlign::Left ? 0 : align == TextAlign::Center ? -width / 2 : -width;
    auto draw = [&](glm::vec2 offset, Color c) {
        for (auto& q : quads) {
            glm::mat4 m = base * glm::scale(glm::mat4(1), glm::vec3(unitsPerPixel)) *
                          glm::translate(glm::mat4(1), glm::vec3(x0 + q.x0 + offset.x, q.y0 + offset.y, 0)) *
                          glm::scale(glm::mat4(1), glm::vec3(q.x1 - q.x0, q.y1 - q.y0, 1));
            DrawQuadGeneric(m, c, tex, {q.u0, q.v0, q.u1, q.v1}, 2);
        }
    };
    if (outline.a > 0) {
        const float o = std::max(1.5f, px * 0.06f);
        for (glm::vec2 d : {glm::vec2(-o, 0), glm::vec2(o, 0), glm::vec2(0, -o), glm::vec2(0, o), glm::vec2(-o, -o),
                            glm::vec2(o, o), glm::vec2(-o, o), glm::vec2(o, -o)})
            draw(d, outline);
    }
    draw({0, 0}, color);
}

void GLRenderer::DrawWorldText(std::string_view utf8, const glm::mat4& model, float height, Color color,
                               TextAlign align, Color outline) {
    // Raster at a size that stays sharp at phone distance; scale down into world units.
    const float px = 96;
    const float ascent = atlas_.Ascent(px), descent = atlas_.Descent(px);
    glm::mat4 base = proj_ * view_ * model *
                     glm::translate(glm::mat4(1), glm::vec3(0, -(ascent + descent) * 0.5f * height / px, 0));
    glDepthMask(GL_FALSE);
    DrawGlyphs(utf8, base, px, color, align, outline, height / px);
    glDepthMask(GL_TRUE);
}

void GLRenderer::DrawScreenRect(ScreenRect r, Color color, GLuint texture, glm::vec4 uv) {
    glDisable(GL_DEPTH_TEST);
    glm::mat4 m = screen_ * glm::translate(glm::mat4(1), glm::vec3(r.x, r.y, 0)) *
                  glm::scale(glm::mat4(1), glm::vec3(r.w, r.h, 1));
    DrawQuadGeneric(m, color, texture, uv, texture ? 1 : 0);
    glEnable(GL_DEPTH_TEST);
}

void GLRenderer::DrawScreenText(std::string_view utf8, glm::vec2 position, float px, Color color, TextAlign align,
                                Color outline) {
    glDisable(GL_DEPTH_TEST);
    DrawGlyphs(utf8, screen_ * glm::translate(glm::mat4(1), glm::vec3(position, 0)), px, color, align, outline, 1);
    glEnable(GL_DEPTH_TEST);
}

GLuint GLRenderer::LoadTexture(const std::string& path) {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(1); // GL's rows go bottom-up
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Error("texture unreadable: " + path);
        textures_[path] = 0;
        return 0;
    }
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    stbi_image_free(data);
    textures_[path] = t;
    return t;
}

bool GLRenderer::Screenshot(const std::string& path, int w, int h) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
        Log::Error("cannot write screenshot " + path);
        return false;
    }
    return true;
}

} // namespace engine::gl
