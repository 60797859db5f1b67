#pragma once
#include <epoxy/gl.h>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

namespace engine::gl {

// One positioned glyph of laid-out text: a rectangle in text space (baseline at y = 0, y up) and
// its place in the atlas texture.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

// Glyphs rasterised on demand with stb_truetype into one alpha texture. Latin from DejaVu Sans,
// everything else from Noto Sans CJK (Japanese or Simplified Chinese shapes). Font files are
// mapped, never read or rasterised whole.
class GlyphAtlas {
public:
    enum class CjkFace { Japanese = 0, Chinese = 2 };

    GlyphAtlas();
    ~GlyphAtlas();
    bool Init(CjkFace cjk = CjkFace::Japanese);

    // Width in pixels of the text at the given pixel height.
    float Measure(std::string_view utf8, float pixelHeight);
    // Quads for the text at the given pixel height; returns the width.
    float Layout(std::string_view utf8, float pixelHeight, std::vector<GlyphQuad>& out);
    float Ascent(float pixelHeight) const;
    float Descent(float pixelHeight) const; // negative

    // Sends new glyphs to the GL texture; call with a current context before drawing.
    GLuint Texture();
    static std::vector<char32_t> Decode(std::string_view utf8);

private:
    struct Face;
    struct Glyph {
        int x = 0, y = 0, w = 0, h = 0; // atlas pixels
        float xoff = 0, yoff = 0;       // bitmap offset from the pen at raster size
        float advance = 0;              // at raster size
    };
    const Glyph& GetGlyph(char32_t cp, int rasterSize, Face*& face);
    Face* FaceFor(char32_t cp);
    static int RasterSize(float pixelHeight);

    std::vector<std::unique_ptr<Face>> faces_;
    std::map<std::tuple<int, char32_t, int>, Glyph> glyphs_;
    int size_ = 2048; // before pixels_, which is sized from it
    std::vector<uint8_t> pixels_;
    int penX_ = 1, penY_ = 1, rowH_ = 0;
    bool dirty_ = false;
    GLuint texture_ = 0;
};

} // namespace engine::gl
