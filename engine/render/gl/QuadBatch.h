#pragma once
#include <epoxy/gl.h>
#include <cstdint>
#include <string>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/gl/GLShader.h"

namespace engine::gl {

// Every flat quad of a frame (sprites, particles, masks, screen panels, glyphs) goes through one
// dynamic vertex buffer: corners are transformed on the CPU, quads keep the order they were added
// in, and neighbours with the same shade, texture and depth/stencil state share one draw. Each
// shade has its own small program, built when a frame first draws that shade.
class QuadBatch {
public:
    enum class Shade : uint8_t { Plain = 0, Textured = 1, Glyph = 2, Mask = 3 };
    static constexpr int kShades = 4;
    enum class Depth : uint8_t { Off, Test, TestAndWrite };
    // Stencil: none; draw inside / outside the marked area; mark where the mask picture shows.
    enum class Stencil : uint8_t { Off, Inside, Outside, Mark };
    struct State {
        GLuint texture = 0;
        Depth depth = Depth::Off;
        Stencil stencil = Stencil::Off;
        bool operator==(const State& o) const {
            return texture == o.texture && depth == o.depth && stencil == o.stencil;
        }
    };
    // How a quad is shaded: glyphs read the distance field (`range` texels per unit of field value)
    // and draw an outline `outlineWidth` field texels wide; masks discard below `cutoff`.
    struct Look {
        Shade shade = Shade::Plain;
        Color color = Color::White();
        Color outline = Color::Clear();
        float range = 0, outlineWidth = 0, cutoff = 0;
    };

    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Corners in clip space, counter-clockwise from the bottom-left; uv (u0, v0) - (u1, v1) over them.
    void Add(const State& state, const glm::vec4 (&corners)[4], glm::vec4 uv, const Look& look);
    // The unit square (0,0)-(1,1) through `mvp`.
    void AddUnit(const State& state, const glm::mat4& mvp, glm::vec4 uv, const Look& look);
    bool empty() const { return vertices_.empty(); }
    size_t quads() const { return vertices_.size() / 4; }
    // Draws what was added, glyphs from `glyphTexture`; leaves depth test and writes, culling on,
    // the stencil off. Returns the number of draw calls.
    int Flush(GLuint glyphTexture);
    // While on, a shade whose own program is not built yet is drawn by one stand-in program that
    // does every shade: the first frame builds one program instead of one per shade it shows,
    // and a loading screen's warm-up builds the shades' own programs one frame at a time.
    void SetStandIn(bool on) { standIn_ = on; }
    // Builds the shade's own program now (it is used from then on).
    void BuildShade(Shade shade);

private:
    struct Vertex {
        glm::vec4 position;
        glm::vec2 uv;
        uint32_t color, outline;
        glm::vec4 params; // shade, field range, outline width, cut-off
    };
    struct Run {
        State state;
        Shade shade;
        uint32_t first, count; // quads
    };
    struct Program {
        GLShader shader;
        bool built = false;
        GLint tex = -1, glyphs = -1;
    };
    void Build();
    static void Build(Program& p, const char* name, const std::string& fragment);
    const Program& ProgramFor(Shade shade);

    Program programs_[kShades];
    Program standInProgram_;
    bool standIn_ = false;
    bool built_ = false;
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    size_t indexQuads_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
};

} // namespace engine::gl
