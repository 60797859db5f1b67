#pragma once
#include <epoxy/gl.h>
#include <cstdint>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

namespace engine {
class Font;
class FontFace;
}

namespace engine::gl {

// One positioned glyph of laid-out text: a rectangle in text space (baseline at y = 0, y up) and
// its place in the atlas texture.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

// Glyphs of the UI's font chain rasterised on demand with stb_truetype into one alpha texture.
// Placement uses the same advances and kerning as the UI's measuring, so drawn text fits the
// widths the widgets computed.
class GlyphAtlas {
public:
    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Quads for one line at `size` pixels per em, pen starting at x = 0; returns the advance width.
    float Layout(const Font& font, std::string_view utf8, float size, std::vector<GlyphQuad>& out);
    // Sends new glyphs to the GL texture; call with a current context before drawing.
    GLuint Texture();

private:
    struct Glyph {
        int x = 0, y = 0, w = 0, h = 0; // atlas pixels
        float xoff = 0, yoff = 0;       // bitmap offset from the pen at raster size, y up
    };
    const Glyph& GetGlyph(const FontFace& face, int index, int rasterSize);
    static int RasterSize(float size);

    std::map<std::tuple<const FontFace*, int, int>, Glyph> glyphs_;
    int size_ = 2048; // before pixels_, which is sized from it
    std::vector<uint8_t> pixels_;
    int penX_ = 1, penY_ = 1, rowH_ = 0;
    bool dirty_ = false;
    GLuint texture_ = 0;
};

} // namespace engine::gl
