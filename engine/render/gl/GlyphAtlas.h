#pragma once
#include <cstdint>
#include <cstdlib>
#include <epoxy/gl.h>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

namespace engine {
class Font;
class FontFace;
}

namespace engine::gl {

// One positioned glyph of laid-out text: a rectangle in text space (baseline at y = 0, y up) and
// its place in the atlas texture. The rectangle includes the distance field's margin.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

// Glyphs of the UI's font chain as signed distance fields in one single-channel texture, made on
// demand from stb_truetype's coverage. A field scales to any size and carries its own outline, so
// a label is one pass of quads whatever its size. Placement uses the same advances and kerning as
// the UI's measuring, so drawn text fits the widths the widgets computed.
class GlyphAtlas {
public:
    // How a laid-out line is to be shaded: field value 0.5 is the glyph's edge, and one unit of
    // value is `range` atlas texels; `pixelsPerEm` is the field's own size.
    struct Field {
        float range = 0;
        float pixelsPerEm = 0;
    };

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Quads for one line at `size` pixels per em, pen starting at x = 0; returns the advance width.
    // `screenPixelsPerEm` (how large the line shows) picks the field's resolution.
    float Layout(const Font& font, std::string_view utf8, float size, std::vector<GlyphQuad>& out,
                 float screenPixelsPerEm, Field& field);
    float Layout(const Font& font, std::string_view utf8, float size, std::vector<GlyphQuad>& out) {
        Field f;
        return Layout(font, utf8, size, out, size, f);
    }
    // Sends new glyphs to the GL texture; call with a current context before drawing.
    GLuint Texture();
    // The frame's draws are all sent: the next frame may write into either texture again.
    void EndFrame();
    int size() const { return size_; }

private:
    struct Glyph {
        int x = 0, y = 0, w = 0, h = 0; // atlas pixels, margin included
        float xoff = 0, yoff = 0;       // field offset from the pen at field size, y up
    };
    const Glyph& GetGlyph(const FontFace& face, int index, int fieldSize);

    std::map<std::tuple<const FontFace*, int, int>, Glyph> glyphs_;
    int size_ = 2048; // before pixels_, which is sized from it
    // Zeroed by calloc: the system's fresh pages are zero already, so only the rows glyphs reach
    // are ever touched (clearing 4 MB up front cost milliseconds of page faults at start-up).
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t[], Free> pixels_;
    int penX_ = 1, penY_ = 1, rowH_ = 0;
    // Two textures take turns. New glyphs go, as their rows only, into one that no draw of this
    // frame reads yet: writing into a texture that this frame's earlier draws still read makes a
    // software renderer finish those draws first (20-70 ms), and a whole new texture costs
    // milliseconds to allocate and fill.
    struct Page {
        GLuint texture = 0;
        int dirtyFrom = 0, dirtyTo = 0; // rows it lacks
        bool read = false;              // by a draw of this frame
    };
    void MarkDirty(int from, int to);
    void Send(Page& page);
    Page pages_[2];
    int current_ = 0;
    std::vector<uint8_t> coverage_;
    std::vector<int> nearest_;
};

} // namespace engine::gl
