/*
 * Draws lit shapes and flat quads through two queues. Shapes gather in batches_ by mesh, texture
 * and tiling and go out instanced, while sprites, masks, panels and glyphs gather in quads_.
 * Adding to one queue first draws the other, which keeps call order between shapes and quads.
 * Quads are multiplied by the camera when added, but shapes read camera and light when DrawShapes
 * runs. Init comes first, since meshes attach to its instance buffer; a frame then runs from
 * BeginFrame through the draws to EndFrame.
 */
#include "engine/render/gl/GLRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "stb_image_write.h"

namespace engine::gl {
namespace {
// A mat4 attribute takes four locations in a row, so aModel fills 3 to 6 and aColor starts at 7.
// These numbers must match the pointers set in Upload and MeshFor. There is no #version line
// because GLShader adds it.
const char* kLitVS = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in mat4 aModel; // per instance (locations 3-6)
layout(location = 7) in vec4 aColor; // per instance
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
    // Content scales are near-uniform; the model's rotation part serves for normals.
    vNormal = mat3(aModel) * aNormal;
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * aModel * vec4(aPosition, 1.0);
})";
// uLightDir is the way the light travels, hence the minus. With an ambient of 0.45, a face turned
// away gets 0.45 + 0.55 * 0.25 = 0.5875 and one facing the light gets 1. Alpha is left unlit.
const char* kLitFS = R"(
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uUseTex;
uniform vec2 uTiling;
uniform vec3 uLightDir;
uniform float uAmbient;
out vec4 fragColor;
void main() {
    vec4 base = vColor;
    if (uUseTex == 1) base *= texture(uTex, vUV * uTiling);
    float diffuse = max(dot(normalize(vNormal), -uLightDir), 0.0);
    // A soft wrap keeps shadowed faces readable, as in flat-shaded casual games.
    float light = uAmbient + (1.0 - uAmbient) * (0.25 + 0.75 * diffuse);
    fragColor = vec4(base.rgb * light, base.a);
})";
void Upload(GLuint& vao, GLuint& vbo, GLuint& ebo, const MeshData& m) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(MeshVertex)), m.vertices.data(),
                 GL_STATIC_DRAW);
    // The element buffer binding is stored in the bound vertex array, so DrawShapes later needs to
    // bind only the vao to find its indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    // Each pointer call captures the buffer bound to GL_ARRAY_BUFFER at that moment, so vbo must
    // still be bound here.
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

// Deleting GL objects needs the context to be current, so the renderer must go before its context
// does.
GLRenderer::~GLRenderer() {
    for (auto& [_, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
}

bool GLRenderer::Init() {
    // Shaders wait for the first frame that draws with them (the loading screen draws no shapes).
    glGenBuffers(1, &instanceVbo_);
    return instanceVbo_ != 0;
}

// The flag is set before the build, so a shader that fails is reported once and not compiled again
// on every flush.
bool GLRenderer::BuildLit() {
    litBuilt_ = true;
    if (!lit_.Build("lit", kLitVS, kLitFS)) return false;
    litViewProj_ = lit_.Uniform("uViewProj");
    litLightDir_ = lit_.Uniform("uLightDir");
    litAmbient_ = lit_.Uniform("uAmbient");
    litTex_ = lit_.Uniform("uTex");
    litUseTex_ = lit_.Uniform("uUseTex");
    litTiling_ = lit_.Uniform("uTiling");
    return true;
}

// Builds a mesh on first use and keeps it for the renderer's life. The vertex array remembers
// instanceVbo_ by name, so that buffer may be refilled but not replaced. The returned reference
// stays valid as more meshes are added, because a std::map does not move its entries.
GLRenderer::Mesh& GLRenderer::MeshFor(PrimitiveType t, bool coarse) {
    auto it = meshes_.find({t, coarse});
    if (it != meshes_.end()) return it->second;
    Mesh m;
    MeshData d = coarse ? Primitives::MakeCoarse(t) : Primitives::Make(t);
    Upload(m.vao, m.vbo, m.ebo, d);
    m.count = static_cast<GLsizei>(d.indices.size());
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // The matrix goes in as four vec4 columns, 16 bytes apart: c = 2 feeds location 5 from byte 32
    // of the model. A divisor of 1 advances the attribute once per instance, not per vertex.
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(3 + c);
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offsetof(Instance, model) + sizeof(glm::vec4) * c));
        glVertexAttribDivisor(3 + c, 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(7, 1);
    glBindVertexArray(0);
    return meshes_.emplace(std::make_pair(t, coarse), m).first->second;
}

// Fits by width first, then by height if that is too tall. A 1920 x 1080 window would need a
// height of 3413, so the content becomes 607 x 1080 and starts at x = 656.
void GLRenderer::BeginFrame(int w, int h, Color clear, Color letterbox) {
    // The largest 9:16 rectangle inside the window, centred.
    int vw = w, vh = static_cast<int>(static_cast<float>(w) / ContentAspect());
    if (vh > h) {
        vh = h;
        vw = static_cast<int>(static_cast<float>(h) * ContentAspect());
    }
    viewport_ = {(w - vw) / 2, (h - vh) / 2, vw, vh};
    // glClear obeys the scissor but not the viewport. It must be off here, or the bars left over
    // from the last frame would stay.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, w, h);
    glClearColor(letterbox.r, letterbox.g, letterbox.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The scissor stays on after this, so the content clear below and the frame's drawing cannot
    // spill into the bars.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport_.x, viewport_.y, viewport_.z, viewport_.w);
    glViewport(viewport_.x, viewport_.y, viewport_.z, viewport_.w);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a later draw at the same depth cover an earlier one, so coplanar pictures
    // follow call order.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW); // counter-clockwise meshes seen through the left-handed camera
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Screen drawing stays in reference pixels whatever the window size: x = 540 lands in the
    // middle of the viewport.
    screen_ = glm::ortho(0.0f, kRefWidth, 0.0f, kRefHeight, -1.0f, 1.0f);
    drawCalls_ = 0;
    quadsDrawn_ = 0;
}

glm::mat4 GLRenderer::LookAt(glm::vec3 eye, glm::vec3 target, glm::vec3 up) { return glm::lookAtLH(eye, target, up); }
// Takes the angle in degrees. The NO variant gives depths from -1 to 1, OpenGL's default clip
// range.
glm::mat4 GLRenderer::Perspective(float fovY, float aspect, float n, float f) {
    return glm::perspectiveLH_NO(glm::radians(fovY), aspect, n, f);
}

// Only stores the matrices. Shapes still queued will be drawn with the new camera, so call Flush
// first when they belong to the old one.
void GLRenderer::SetCamera(const glm::mat4& view, const glm::mat4& projection) {
    view_ = view;
    proj_ = projection;
}

void GLRenderer::DrawPrimitive(PrimitiveType type, const glm::mat4& model, Color color, GLuint texture,
                               glm::vec2 tiling) {
    // Opaque shapes are batched per mesh, texture and tiling and drawn instanced; see DrawShapes.
    FlushQuads(); // quads added before stay under the shapes added after them
    // The key holds what needs a bind or a uniform change; model and colour travel per instance.
    // Batches are drawn in key order, not call order, so overlapping shapes rely on the depth
    // test.
    auto& list = batches_[BatchKey{type, texture, tiling.x, tiling.y}];
    list.push_back({model, glm::vec4(color.r, color.g, color.b, color.a)});
    ++queued_;
}

void GLRenderer::Flush() {
    // At most one of the two holds anything: each flushes the other before it takes more.
    DrawShapes();
    FlushQuads();
}

void GLRenderer::FlushQuads() {
    if (quads_.empty()) return;
    quadsDrawn_ += quads_.quads();
    // Texture() uploads glyph rows made since the last upload and marks that page as read, so it
    // is called right before the quads that sample it are drawn.
    drawCalls_ += quads_.Flush(atlas_.Texture());
}

// Culls each batch, splits the rest between fine and coarse meshes, and draws each part with one
// instanced call. It returns at once when nothing is queued, so the quad methods can call it every
// time.
void GLRenderer::DrawShapes() {
    if (queued_ == 0) return;
    if (!litBuilt_) BuildLit();
    lit_.Use();
    const glm::mat4 vp = proj_ * view_;
    glUniformMatrix4fv(litViewProj_, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3fv(litLightDir_, 1, glm::value_ptr(lightDir_));
    glUniform1f(litAmbient_, ambient_);
    glUniform1i(litTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    // A length of one unit covers this many pixels when divided by clip w. With a 1920-pixel
    // viewport and a 60 degree view it is 960 * 1.732, about 1663.
    const float pixelsPerUnit = static_cast<float>(viewport_.w) * 0.5f * proj_[1][1];
    for (auto& [key, list] : batches_) {
        // Entries outlive their frame, so a key used earlier may have nothing now.
        if (list.empty()) continue;
        // Off-screen shapes are skipped; small far ones take the coarse mesh.
        const float radius = Primitives::BoundingRadius(key.type);
        fine_.clear();
        coarse_.clear();
        for (const Instance& inst : list) {
            // The longest axis is used so that the sphere still covers a shape stretched one way:
            // a scale of (1, 3, 1) triples the radius.
            const float scale = std::max({glm::length(glm::vec3(inst.model[0])), glm::length(glm::vec3(inst.model[1])),
                                          glm::length(glm::vec3(inst.model[2]))});
            const float r = radius * scale;
            const glm::vec4 c = vp * inst.model[3];
            // The first term is the radius in clip x or y. The added r allows for w differing by
            // up to r across the sphere, so a shape that is partly visible is not dropped at the
            // edge.
            const float reach = r * std::max(std::abs(proj_[0][0]), std::abs(proj_[1][1])) + r;
            if (c.w + r < 0 || c.x - reach > c.w || c.x + reach < -c.w || c.y - reach > c.w || c.y + reach < -c.w) continue;
            // The limit is a radius of 40 pixels. At 1663 pixels per unit, r = 0.5 gives 41.6 at w
            // = 20 (fine) and 39.6 at w = 21 (coarse). A centre at or behind the eye takes the
            // fine mesh, which also avoids dividing by zero.
            const bool small = c.w > 0 && r * pixelsPerUnit / c.w < 40;
            (small ? coarse_ : fine_).push_back(inst);
        }
        for (int pass = 0; pass < 2; ++pass) {
            const auto& part = pass == 0 ? fine_ : coarse_;
            if (part.empty()) continue;
            // MeshFor may build a mesh and leaves no vertex array bound when it does, so it must
            // run before the bindings below.
            Mesh& m = MeshFor(key.type, pass == 1);
            glBindTexture(GL_TEXTURE_2D, key.texture);
            glUniform1i(litUseTex_, key.texture ? 1 : 0);
            glUniform2f(litTiling_, key.tilingX, key.tilingY);
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
            // Giving the buffer a new store for each draw lets the driver keep the old contents
            // for draws still in flight instead of waiting for them.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(part.size() * sizeof(Instance)), part.data(),
                         GL_STREAM_DRAW);
            glBindVertexArray(m.vao);
            // Mirrored scales flip the winding; such batches are rare, so draw both sides for all of them.
            const bool mirrored = std::any_of(part.begin(), part.end(), [](const Instance& i) {
                // The determinant is negative when an odd number of axes is flipped: (-1, 1, 1)
                // counts, while (-1, -1, 1) is just a half turn and keeps the winding.
                return glm::determinant(glm::mat3(i.model)) < 0;
            });
            if (mirrored) glDisable(GL_CULL_FACE);
            glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(part.size()));
            ++drawCalls_;
            if (mirrored) glEnable(GL_CULL_FACE);
        }
        // Clearing keeps the list's memory for the next frame.
        list.clear();
    }
    queued_ = 0;
    glBindVertexArray(0);
}

// Shapes queued earlier are drawn first, the counterpart of FlushQuads in DrawPrimitive. The
// matrix is already final, so a later SetCamera does not move the quad.
void GLRenderer::AddQuad(QuadBatch::Depth depth, const glm::mat4& mvp, glm::vec4 uv, GLuint texture,
                         const QuadBatch::Look& look, QuadBatch::Stencil stencil) {
    DrawShapes();
    quads_.AddUnit({texture, depth, stencil}, mvp, uv, look);
}

namespace {
QuadBatch::Look Picture(Color color, GLuint texture) {
    QuadBatch::Look look;
    look.shade = texture ? QuadBatch::Shade::Textured : QuadBatch::Shade::Plain;
    look.color = color;
    return look;
}
} // namespace

void GLRenderer::DrawWorldQuad(const glm::mat4& model, Color color, GLuint texture, glm::vec4 uv) {
    // The unit quad is centred on the model's origin.
    glm::mat4 m = model * glm::translate(glm::mat4(1), glm::vec3(-0.5f, -0.5f, 0));
    // The mask mode is stored with the quad, so changing it afterwards affects only later quads.
    AddQuad(QuadBatch::Depth::TestAndWrite, proj_ * view_ * m, uv, texture, Picture(color, texture), maskTest_);
}

void GLRenderer::DrawWorldMask(const glm::mat4& model, GLuint texture, float alphaCutoff) {
    // Marks the stencil where the mask picture's alpha is above the cut-off; draws no colour.
    QuadBatch::Look look;
    // Without a picture there is no alpha to compare, so the plain shade is used.
    look.shade = texture ? QuadBatch::Shade::Mask : QuadBatch::Shade::Plain;
    look.cutoff = alphaCutoff;
    glm::mat4 m = model * glm::translate(glm::mat4(1), glm::vec3(-0.5f, -0.5f, 0));
    AddQuad(QuadBatch::Depth::Test, proj_ * view_ * m, {0, 0, 1, 1}, texture, look, QuadBatch::Stencil::Mark);
}

// Any value other than 1 or 2 turns the test off. It applies to quads and text added afterwards;
// lit shapes do not consult it.
void GLRenderer::SetMaskTest(int mode) {
    maskTest_ = mode == 1 ? QuadBatch::Stencil::Inside : mode == 2 ? QuadBatch::Stencil::Outside : QuadBatch::Stencil::Off;
}

void GLRenderer::DrawGlyphs(std::string_view utf8, const glm::mat4& base, float px, Color color, TextAlign align,
                            Color outline, float unitsPerPixel, const Font& font, QuadBatch::Depth depth) {
    // How tall one em shows on the screen picks the distance field's resolution.
    float shown = px;
    // Projects the baseline and a point one em above it, then measures the gap in pixels. For
    // 48-pixel screen text in a 1080-pixel-high viewport the gap is 0.05 in clip space, or 27
    // pixels, so the 32-pixel field is enough.
    const glm::vec4 a = base * glm::vec4(0, 0, 0, 1), b = base * glm::vec4(0, px * unitsPerPixel, 0, 1);
    // When either point is at or behind the eye the division means nothing, and the nominal size
    // stands.
    if (a.w > 1e-4f && b.w > 1e-4f)
        shown = glm::length((glm::vec2(b) / b.w - glm::vec2(a) / a.w) * glm::vec2(viewport_.z, viewport_.w) * 0.5f);
    glyphQuads_.clear();
    GlyphAtlas::Field field;
    const float width = atlas_.Layout(font, utf8, px, glyphQuads_, shown, field);
    if (glyphQuads_.empty()) return;
    // Done only once there are glyphs to draw, so a blank line does not split a batch of shapes.
    DrawShapes();
    const float x0 = align == TextAlign::Left ? 0 : align == TextAlign::Center ? -width / 2 : -width;
    QuadBatch::Look look;
    look.shade = QuadBatch::Shade::Glyph;
    look.color = color;
    look.outline = outline;
    // Range and outline width are both in field pixels. With a 64-pixel field, 96-pixel text gets
    // an outline of 0.06 * 64 = 3.84, and 20-pixel text gets 1.5 / 20 * 64 = 4.8.
    look.range = field.range;
    // 6 % of an em, and at least 1.5 pixels of the text's own size (the shader keeps a screen pixel).
    if (outline.a > 0) look.outlineWidth = std::max(0.06f, 1.5f / px) * field.pixelsPerEm;
    // Texture 0, because glyphs sample the atlas, whose texture is chosen only in FlushQuads.
    const QuadBatch::State state{0, depth, maskTest_};
    for (const GlyphQuad& q : glyphQuads_) {
        const float ax = (x0 + q.x0) * unitsPerPixel, bx = (x0 + q.x1) * unitsPerPixel;
        const float ay = q.y0 * unitsPerPixel, by = q.y1 * unitsPerPixel;
        // Corners run counter-clockwise from the bottom left, and v0 is the glyph's bottom row,
        // since atlas rows run downwards.
        const glm::vec4 corners[4] = {base * glm::vec4(ax, ay, 0, 1), base * glm::vec4(bx, ay, 0, 1),
                                      base * glm::vec4(bx, by, 0, 1), base * glm::vec4(ax, by, 0, 1)};
        quads_.Add(state, corners, {q.u0, q.v0, q.u1, q.v1}, look);
    }
}

void GLRenderer::DrawWorldText(std::string_view utf8, const glm::mat4& model, float height, Color color,
                               TextAlign align, Color outline, const Font* font) {
    // Laid out at 96 pixels per em, scaled into world units.
    const Font& f = font ? *font : Font::Default();
    const float px = 96;
    // Descent counts as a positive distance below the baseline. With an ascent of 77 and a descent
    // of 19 the middle is 29 pixels up, so the baseline drops by 29.
    const float middle = (f.Ascent(px) - f.Descent(px)) * 0.5f;
    glm::mat4 base = proj_ * view_ * model * glm::translate(glm::mat4(1), glm::vec3(0, -middle * height / px, 0));
    DrawGlyphs(utf8, base, px, color, align, outline, height / px, f, QuadBatch::Depth::Test);
}

void GLRenderer::DrawTextLine(std::string_view utf8, const glm::mat4& model, float size, float unitsPerPixel,
                              Color color, Color outline, const Font& font) {
    DrawGlyphs(utf8, proj_ * view_ * model, size, color, TextAlign::Left, outline, unitsPerPixel, font,
               QuadBatch::Depth::Test);
}

void GLRenderer::DrawScreenRect(ScreenRect r, Color color, GLuint texture, glm::vec4 uv, const glm::mat4& turn) {
    // Read from the right: the unit quad is sized, moved to its place, then turned. `turn`
    // therefore works about the reference screen's origin and must carry its own pivot.
    glm::mat4 m = screen_ * turn * glm::translate(glm::mat4(1), glm::vec3(r.x, r.y, 0)) *
                  glm::scale(glm::mat4(1), glm::vec3(r.w, r.h, 1));
    AddQuad(QuadBatch::Depth::Off, m, uv, texture, Picture(color, texture), maskTest_);
}

void GLRenderer::DrawScreenText(std::string_view utf8, glm::vec2 position, float px, Color color, TextAlign align,
                                Color outline, const Font* font) {
    DrawGlyphs(utf8, screen_ * glm::translate(glm::mat4(1), glm::vec3(position, 0)), px, color, align, outline, 1,
               font ? *font : Font::Default(), QuadBatch::Depth::Off);
}

GLuint GLRenderer::LoadTexture(const std::string& path) { return textures_.Load(path); }

void GLRenderer::PrefetchTextures(const std::vector<std::string>& paths) { textures_.Prefetch(paths); }

int GLRenderer::UploadPrefetchedTextures(int count) { return textures_.UploadReady(count); }

glm::vec2 GLRenderer::TextureSize(GLuint texture) const { return textures_.Size(texture); }

void GLRenderer::EndFrame() {
    // Must precede the atlas's EndFrame: flushing marks a glyph page as read, and the atlas then
    // clears those marks for the next frame.
    Flush();
    atlas_.EndFrame();
}

void GLRenderer::WarmUp(int step, GLuint texture) {
    const glm::mat4 view = view_, proj = proj_;
    // With identity matrices the small shapes sit in the middle of clip space, so DrawShapes does
    // not cull them.
    SetCamera(glm::mat4(1), glm::mat4(1));
    const glm::mat4 small = glm::scale(glm::mat4(1), glm::vec3(0.1f));
    // A software renderer compiles a shader again for pictures whose sides are, or are not, powers
    // of two: pictures of each kind, besides the one given.
    std::vector<GLuint> pictures{texture};
    for (auto [w, h] : {std::pair{4, 4}, {6, 10}, {4, 10}, {6, 4}}) pictures.push_back(textures_.Blank(w, h));
    switch (step) {
    case 0: DrawPrimitive(PrimitiveType::Cube, small, Color::White()); break;
    case 1:
        // Each texture makes its own batch, and so its own draw call.
        for (GLuint t : pictures) DrawPrimitive(PrimitiveType::Cube, small, Color::White(), t);
        break;
    case 2:
        quads_.BuildShade(QuadBatch::Shade::Plain);
        quads_.BuildShade(QuadBatch::Shade::Textured);
        DrawScreenRect({0, 0, 10, 10}, Color::White());
        for (GLuint t : pictures) DrawScreenRect({0, 0, 10, 10}, Color::White(), t);
        break;
    case 3:
        // The characters of numbers, weights and money at both field sizes: the first score tip
        // or settlement then makes no glyphs.
        quads_.BuildShade(QuadBatch::Shade::Glyph);
        for (float size : {20.0f, 80.0f})
            DrawScreenText("0123456789+-%x.,:/ gkKG$", {0, 0}, size, Color::White(), TextAlign::Left, Color::Black());
        DrawWorldText("0", small, 1, Color::White(), TextAlign::Center, Color::Black());
        break;
    case 4:
        DrawWorldQuad(small, Color::White());
        for (GLuint t : pictures) DrawWorldQuad(small, Color::White(), t);
        break;
    case 5:
        quads_.BuildShade(QuadBatch::Shade::Mask);
        for (GLuint t : {GLuint{0}, texture}) {
            DrawWorldMask(small, t, 0.5f);
            for (int mode : {1, 2}) {
                SetMaskTest(mode);
                DrawWorldQuad(small, Color::White(), t);
                SetMaskTest(0);
            }
        }
        break;
    default: break;
    }
    // Shapes read the camera only now, so this must come before the caller's camera is restored.
    Flush();
    if (step == kWarmUpSteps - 1) quads_.SetStandIn(false); // every shade has its own now
    SetCamera(view, proj);
}

bool GLRenderer::Screenshot(const std::string& path, int w, int h) {
    // Queued drawing has to reach the framebuffer before it is read back.
    Flush();
    std::vector<unsigned char> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // glReadPixels returns the bottom row first and PNG stores the top row first. The setting is
    // global to stb_image_write and stays on.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
        Log::Error("cannot write screenshot " + path);
        return false;
    }
    return true;
}

} // namespace engine::gl
