#pragma once
#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Primitives.h"
#include "engine/render/gl/GLShader.h"
#include "engine/render/gl/GlyphAtlas.h"
#include "engine/render/gl/QuadBatch.h"
#include "engine/render/gl/TextureLoader.h"
#include "engine/ui/Font.h"

namespace engine::gl {

enum class TextAlign { Left, Center, Right };

// Screen rectangle in reference pixels (1080 x 1920, origin bottom-left).
struct ScreenRect {
    float x, y, w, h;
};

// Draws with OpenGL 3.3 core: lit primitives (instanced), and every flat quad — sprites, particles,
// masks, screen panels, world and screen text — through one quad batch. The content is letterboxed
// at 9:16 inside the window; screen drawing uses reference-screen pixels. Shaders are built when a
// frame first needs them, so the first frame waits only for what it draws.
class GLRenderer {
public:
    static constexpr float kRefWidth = 1080, kRefHeight = 1920;

    GLRenderer();
    ~GLRenderer();
    bool Init();

    // Clears the window and sets the 9:16 viewport inside it.
    void BeginFrame(int windowWidth, int windowHeight, Color clear, Color letterbox = Color::Black());
    void SetCamera(const glm::mat4& view, const glm::mat4& projection);
    void SetLight(glm::vec3 direction, float ambient) {
        lightDir_ = glm::normalize(direction);
        ambient_ = ambient;
    }
    // Content aspect (width / height) for camera projections.
    static float ContentAspect() { return kRefWidth / kRefHeight; }
    // The world is left-handed (x right, y up, z forward, as the game's content is written).
    static glm::mat4 LookAt(glm::vec3 eye, glm::vec3 target, glm::vec3 up = {0, 1, 0});
    static glm::mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);

    // Queued and drawn instanced at the next quad, Flush, EndFrame or Screenshot.
    void DrawPrimitive(PrimitiveType type, const glm::mat4& model, Color color, GLuint texture = 0,
                       glm::vec2 tiling = {1, 1});
    // A textured or plain quad in the world (sprites): unit quad scaled by the model matrix, unlit.
    void DrawWorldQuad(const glm::mat4& model, Color color, GLuint texture = 0, glm::vec4 uv = {0, 0, 1, 1});
    // Sprite masks: marks where the picture's alpha exceeds the cut-off; then SetMaskTest(1) draws
    // only inside the marks, (2) only outside, (0) everywhere.
    void DrawWorldMask(const glm::mat4& model, GLuint texture, float alphaCutoff);
    void SetMaskTest(int mode);
    // One line of text in the world, `height` world units per em, vertically centred on the model's
    // origin and placed by `align`.
    void DrawWorldText(std::string_view utf8, const glm::mat4& model, float height, Color color,
                       TextAlign align = TextAlign::Center, Color outline = Color::Clear(), const Font* font = nullptr);
    // One line with its baseline starting at the model's origin, `unitsPerPixel` world units per font pixel.
    void DrawTextLine(std::string_view utf8, const glm::mat4& model, float size, float unitsPerPixel, Color color,
                      Color outline, const Font& font);

    // `turn` places the rectangle on the screen (a turned widget); the identity leaves it upright.
    void DrawScreenRect(ScreenRect r, Color color, GLuint texture = 0, glm::vec4 uv = {0, 0, 1, 1},
                        const glm::mat4& turn = glm::mat4(1));
    // One line with its baseline at `position` (reference pixels), `size` pixels per em, placed by `align`.
    void DrawScreenText(std::string_view utf8, glm::vec2 position, float size, Color color,
                        TextAlign align = TextAlign::Left, Color outline = Color::Clear(), const Font* font = nullptr);

    // Draws once, with `texture`, what a kind of frame will draw (plain and pictured shapes; then
    // screen quads, text, world quads, masked and masking quads), so the driver compiles its
    // shaders now rather than in that frame; one kind a step, since a software renderer takes
    // milliseconds for each. Call before BeginFrame, which clears what it drew; `step` from 0 to
    // kWarmUpSteps - 1.
    // The steps also build the quads' own programs for each shade (see QuadBatch::SetStandIn).
    static constexpr int kWarmUpSteps = 6;
    void WarmUp(int step, GLuint texture);
    // Until the warm-up's last step, quads whose shade has no program of its own yet are drawn by
    // one program for every shade (a first frame then builds one program, not three).
    void DrawQuadsWithOneProgramUntilWarm() { quads_.SetStandIn(true); }
    // Draws what is queued; call before presenting.
    void EndFrame();
    // Draws what is queued (before direct GL work such as clears or render passes).
    void Flush();
    // Draw calls and quads sent since BeginFrame (for benchmarks).
    int drawCalls() const { return drawCalls_; }
    size_t quadsDrawn() const { return quadsDrawn_; }

    // A texture from a PNG file (cached by path); 0 when it cannot be read.
    GLuint LoadTexture(const std::string& path);
    // Reads these PNG files ahead on a worker thread; UploadPrefetchedTextures sends up to `count`
    // finished ones to GL (call between frames' drawing).
    void PrefetchTextures(const std::vector<std::string>& paths);
    int UploadPrefetchedTextures(int count);
    // A loaded texture's size in pixels (0, 0 for none).
    glm::vec2 TextureSize(GLuint texture) const;
    // Writes the window's current content (the whole window) to a PNG file.
    bool Screenshot(const std::string& path, int windowWidth, int windowHeight);

    glm::ivec4 viewport() const { return viewport_; }
    GlyphAtlas& atlas() { return atlas_; }

private:
    struct Mesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei count = 0;
    };
    Mesh& MeshFor(PrimitiveType t, bool coarse = false);
    void DrawShapes();
    void FlushQuads();
    // A unit quad (0,0)-(1,1) through `mvp`, after the shapes queued before it.
    void AddQuad(QuadBatch::Depth depth, const glm::mat4& mvp, glm::vec4 uv, GLuint texture,
                 const QuadBatch::Look& look, QuadBatch::Stencil stencil);
    void DrawGlyphs(std::string_view utf8, const glm::mat4& base, float size, Color color, TextAlign align,
                    Color outline, float unitsPerPixel, const Font& font, QuadBatch::Depth depth);
    bool BuildLit();

    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
    };
    struct BatchKey {
        PrimitiveType type;
        GLuint texture;
        float tilingX, tilingY;
        bool operator<(const BatchKey& o) const {
            return std::tie(type, texture, tilingX, tilingY) < std::tie(o.type, o.texture, o.tilingX, o.tilingY);
        }
    };
    std::map<BatchKey, std::vector<Instance>> batches_;
    size_t queued_ = 0;
    GLuint instanceVbo_ = 0;
    GLint litViewProj_ = -1, litLightDir_ = -1, litAmbient_ = -1, litTex_ = -1, litUseTex_ = -1, litTiling_ = -1;
    GLShader lit_;
    bool litBuilt_ = false;
    QuadBatch quads_;
    QuadBatch::Stencil maskTest_ = QuadBatch::Stencil::Off;
    std::vector<GlyphQuad> glyphQuads_;
    int drawCalls_ = 0;
    size_t quadsDrawn_ = 0;
    std::map<std::pair<PrimitiveType, bool>, Mesh> meshes_;
    std::vector<Instance> fine_, coarse_;
    TextureLoader textures_;
    GlyphAtlas atlas_;
    glm::mat4 view_{1}, proj_{1}, screen_{1};
    glm::vec3 lightDir_{-0.4f, -1.0f, 0.6f};
    float ambient_ = 0.45f;
    glm::ivec4 viewport_{0};
};

} // namespace engine::gl
