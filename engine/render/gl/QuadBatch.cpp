/*
 * Turns loose quads into few draw calls: quads pile up on the CPU as four vertices each, and one
 * flush uploads them together and draws them run by run. Adding a quad either lengthens the last
 * run or opens a new one, so the order of adding is the order of drawing. The flush chooses a
 * program for each run, building it if need be, then empties both lists for the next batch. Adding
 * needs no GL context; building and flushing do.
 */
#include "engine/render/gl/QuadBatch.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::gl {
namespace {
const char* kQuadVS = R"(
layout(location = 0) in vec4 qPosition; // clip space
layout(location = 1) in vec2 qUV;
layout(location = 2) in vec4 qColor;
layout(location = 3) in vec4 qOutline;
layout(location = 4) in vec4 qParams;
out vec2 vUV;
out vec4 vColor;
out vec4 vOutline;
flat out vec4 vParams;
void main() {
    vUV = qUV;
    vColor = qColor;
    vOutline = qOutline;
    vParams = qParams;
    gl_Position = qPosition;
})";
// One program per shade: a software renderer runs every branch of a shader for every pixel, so
// one shader for all shades made each panel pixel pay for a glyph's distance field too. Each shade
// is a function; a shade's program calls its own, the stand-in program (one build for every
// shade, for the first frames) picks by the quad's shade.
const char* kQuadFSHead = R"(
in vec2 vUV;
in vec4 vColor;
in vec4 vOutline;
flat in vec4 vParams;
uniform sampler2D uTex;
uniform sampler2D uGlyphs;
out vec4 fragColor;
)";
// The position in this table is the Shade value, and the function at position n must be named
// shade n, because the shader's main is put together from that number. A function may change
// cutoff, which main tests only after the call; the mask shade does.
const char* const kShadeFunctions[QuadBatch::kShades] = {
    // Colour.
    R"(
vec4 shade0(inout float cutoff) { return vColor; }
)",
    // Colour times the picture.
    R"(
vec4 shade1(inout float cutoff) { return vColor * texture(uTex, vUV); }
)",
    // A glyph's distance field with an outline.
    R"(
vec4 shade2(inout float cutoff) {
    vec4 c = vColor;
    // Field texels to the glyph's edge (positive inside), and how many texels one screen pixel spans.
    float d = (texture(uGlyphs, vUV).r - 0.5) * vParams.y;
    vec2 texel = vUV * vec2(textureSize(uGlyphs, 0));
    float px = max(0.5 * (length(dFdx(texel)) + length(dFdy(texel))), 1e-3);
    float fill = clamp(d / px + 0.5, 0.0, 1.0) * c.a;
    if (vParams.z > 0.0 && vOutline.a > 0.0) {
        // At least 1.25 pixels wide, so small labels keep their outline; never past the field's reach.
        float w = min(max(vParams.z, 1.25 * px), vParams.y * 0.5 - 0.5 * px);
        float edge = clamp((d + w) / px + 0.5, 0.0, 1.0) * vOutline.a * (1.0 - fill);
        float a = fill + edge;
        c = vec4((c.rgb * fill + vOutline.rgb * edge) / max(a, 1e-4), a);
    } else {
        c.a = fill;
    }
    return c;
}
)",
    // A mask: only the picture's alpha matters, against the quad's cut-off.
    R"(
vec4 shade3(inout float cutoff) {
    cutoff = max(vParams.w, 0.003);
    return vec4(vColor.rgb, texture(uTex, vUV).a);
}
)"};
const char* const kShadeName[QuadBatch::kShades] = {"quad plain", "quad picture", "quad glyph", "quad mask"};

std::string ShadeProgramFS(int shade) {
    return std::string(kQuadFSHead) + kShadeFunctions[shade] +
           "void main() {\n    float cutoff = 0.003;\n    vec4 c = shade" + std::to_string(shade) +
           "(cutoff);\n    if (c.a <= cutoff) discard;\n    fragColor = c;\n}\n";
}

// The shade number arrives as a float, so main adds 0.5 before cutting it to an int: 1.9999 still
// gives 2. A number without a branch of its own falls to shade0.
std::string StandInFS() {
    std::string fs = kQuadFSHead;
    for (const char* f : kShadeFunctions) fs += f;
    return fs + R"(void main() {
    float cutoff = 0.003;
    int shade = int(vParams.x + 0.5);
    vec4 c;
    if (shade == 1) c = shade1(cutoff);
    else if (shade == 2) c = shade2(cutoff);
    else if (shade == 3) c = shade3(cutoff);
    else c = shade0(cutoff);
    if (c.a <= cutoff) discard;
    fragColor = c;
}
)";
}

// Clamping comes first so that no channel spills into its neighbour's byte: 1.7 becomes 255 and
// 0.5 becomes 128. Red sits in the lowest byte, which on a little-endian machine is first in
// memory, where the vertex attributes expect it.
uint32_t Pack(Color c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}
} // namespace

QuadBatch::QuadBatch() = default;

QuadBatch::~QuadBatch() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ebo_) glDeleteBuffers(1, &ebo_);
}

void QuadBatch::Build() {
    // On first use: the driver compiles only what a frame draws.
    built_ = true;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers this binding, so Flush can fill the index buffer with only the
    // vertex array bound. It does not remember GL_ARRAY_BUFFER, which Flush therefore binds again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    const auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), at(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), at(offsetof(Vertex, outline)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, params)));
    glBindVertexArray(0);
}

void QuadBatch::Build(Program& p, const char* name, const std::string& fragment) {
    p.built = true;
    p.shader.Build(name, kQuadVS, fragment);
    p.tex = p.shader.Uniform("uTex");
    p.glyphs = p.shader.Uniform("uGlyphs");
}

void QuadBatch::BuildShade(Shade shade) {
    Program& p = programs_[static_cast<int>(shade)];
    if (!p.built) Build(p, kShadeName[static_cast<int>(shade)], ShadeProgramFS(static_cast<int>(shade)));
}

const QuadBatch::Program& QuadBatch::ProgramFor(Shade shade) {
    Program& p = programs_[static_cast<int>(shade)];
    if (p.built || !standIn_) {
        BuildShade(shade);
        return p;
    }
    if (!standInProgram_.built) Build(standInProgram_, "quad", StandInFS());
    return standInProgram_;
}

void QuadBatch::Add(const State& state, const glm::vec4 (&corners)[4], glm::vec4 uv, const Look& look) {
    // Pictures and masks need their texture; plain and glyph quads take any neighbour's (a program
    // that does every shade samples it, and a software renderer builds its shader again for each
    // kind of texture bound, or none).
    State s = state;
    const auto reads = [](Shade shade) { return shade == Shade::Textured || shade == Shade::Mask; };
    if (!runs_.empty()) {
        Run& last = runs_.back();
        // Borrowing the texture before the comparison below keeps texture alone from splitting
        // plain or glyph runs. A plain quad after a picture with texture 7 takes 7: it still opens
        // a run, as the shade differs, but both runs bind the same texture.
        if (!reads(look.shade)) s.texture = last.state.texture;
        else if (!reads(last.shade)) last.state.texture = s.texture; // it needed none
    }
    // A run starts at a quad index: with 12 vertices stored, the new one starts at quad 3. Its
    // count starts at 0 because the increment below serves new and continued runs alike.
    if (runs_.empty() || !(runs_.back().state == s) || runs_.back().shade != look.shade)
        runs_.push_back({s, look.shade, static_cast<uint32_t>(vertices_.size() / 4), 0});
    ++runs_.back().count;
    const uint32_t color = Pack(look.color), outline = Pack(look.outline);
    const glm::vec4 params(static_cast<float>(look.shade), look.range, look.outlineWidth, look.cutoff);
    const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], uvs[i], color, outline, params});
}

void QuadBatch::AddUnit(const State& state, const glm::mat4& mvp, glm::vec4 uv, const Look& look) {
    // These are mvp times (0,0), (1,0), (1,1) and (0,1): with z = 0 and w = 1 each product is just
    // a sum of columns, the last column being the origin.
    const glm::vec4 corners[4] = {mvp[3], mvp[3] + mvp[0], mvp[3] + mvp[0] + mvp[1], mvp[3] + mvp[1]};
    Add(state, corners, uv, look);
}

int QuadBatch::Flush(GLuint glyphTexture) {
    if (vertices_.empty()) return 0;
    if (!built_) Build();
    const size_t quads = vertices_.size() / 4;
    glBindVertexArray(vao_);
    // The indices depend only on the number of quads, so they are uploaded again only when a batch
    // outgrows them. With room for 100 quads, 120 make it 200 and 500 make it 500.
    if (quads > indexQuads_) {
        // The shared index list: two triangles per quad, grown in steps.
        indexQuads_ = std::max(quads, indexQuads_ * 2);
        std::vector<uint32_t> idx;
        idx.reserve(indexQuads_ * 6);
        for (uint32_t q = 0; q < indexQuads_; ++q)
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(q * 4 + k);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphTexture);
    glActiveTexture(GL_TEXTURE0);
    // Mirrored quads have their winding reversed and would vanish with culling on.
    glDisable(GL_CULL_FACE);
    int draws = 0;
    const Program* used = nullptr;
    for (const Run& run : runs_) {
        const Program& program = ProgramFor(run.shade);
        if (&program != used) {
            used = &program;
            program.shader.Use();
            glUniform1i(program.tex, 0);
            glUniform1i(program.glyphs, 1);
        }
        glBindTexture(GL_TEXTURE_2D, run.state.texture);
        if (run.state.depth == Depth::Off) glDisable(GL_DEPTH_TEST);
        else glEnable(GL_DEPTH_TEST);
        glDepthMask(run.state.depth == Depth::TestAndWrite ? GL_TRUE : GL_FALSE);
        // A mark writes no colour, only the stencil value 1 where the shader did not discard, so
        // the marked area follows the picture's alpha. Inside then draws where the stencil equals
        // 1, Outside where it does not.
        const bool mark = run.state.stencil == Stencil::Mark;
        glColorMask(!mark, !mark, !mark, !mark);
        if (run.state.stencil == Stencil::Off) {
            glDisable(GL_STENCIL_TEST);
        } else {
            glEnable(GL_STENCIL_TEST);
            glStencilOp(GL_KEEP, GL_KEEP, mark ? GL_REPLACE : GL_KEEP);
            glStencilFunc(mark ? GL_ALWAYS : run.state.stencil == Stencil::Inside ? GL_EQUAL : GL_NOTEQUAL, 1, 0xFF);
        }
        // The last argument is a byte offset into the index buffer: a run starting at quad 3
        // begins at 3 * 6 * 4 = 72.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(run.first) * 6 * sizeof(uint32_t)));
        ++draws;
    }
    // glClear obeys the colour and depth masks, so a last run that turned them off would otherwise
    // spoil the next clear.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    vertices_.clear();
    runs_.clear();
    return draws;
}

} // namespace engine::gl
