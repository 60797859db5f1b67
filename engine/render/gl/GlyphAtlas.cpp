#include "engine/render/gl/GlyphAtlas.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontFace.h"
#include "stb_truetype.h"

namespace engine::gl {

GlyphAtlas::GlyphAtlas() : pixels_(static_cast<size_t>(size_) * static_cast<size_t>(size_), 0) {}

GlyphAtlas::~GlyphAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

int GlyphAtlas::RasterSize(float size) {
    // A few raster sizes serve every text size; quads scale from the nearest one above.
    for (int s : {24, 40, 64, 96, 128})
        if (size <= static_cast<float>(s)) return s;
    return 128;
}

const GlyphAtlas::Glyph& GlyphAtlas::GetGlyph(const FontFace& face, int index, int raster) {
    auto key = std::make_tuple(&face, index, raster);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    const float scale = face.Scale(static_cast<float>(raster));
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&face.info(), index, scale, scale, &x0, &y0, &x1, &y1);
    g.w = x1 - x0;
    g.h = y1 - y0;
    g.xoff = static_cast<float>(x0);
    g.yoff = static_cast<float>(-y1);
    if (g.w > 0 && g.h > 0) {
        if (penX_ + g.w + 1 >= size_) {
            penX_ = 1;
            penY_ += rowH_ + 1;
            rowH_ = 0;
        }
        if (penY_ + g.h + 1 >= size_) {
            // Full: start over; glyphs still in use are rasterised again as they are met.
            Log::Warning("GlyphAtlas: atlas full, clearing");
            glyphs_.clear();
            std::fill(pixels_.begin(), pixels_.end(), 0);
            penX_ = penY_ = 1;
            rowH_ = 0;
        }
        g.x = penX_;
        g.y = penY_;
        stbtt_MakeGlyphBitmap(&face.info(),
                              &pixels_[static_cast<size_t>(g.y) * static_cast<size_t>(size_) + static_cast<size_t>(g.x)],
                              g.w, g.h, size_, scale, scale, index);
        penX_ += g.w + 1;
        rowH_ = std::max(rowH_, g.h);
        dirty_ = true;
    }
    return glyphs_.emplace(key, g).first->second;
}

float GlyphAtlas::Layout(const Font& font, std::string_view utf8, float size, std::vector<GlyphQuad>& out) {
    const int raster = RasterSize(size);
    const float k = size / static_cast<float>(raster);
    const float inv = 1.0f / static_cast<float>(size_);
    float pen = 0;
    uint32_t prev = 0;
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = NextCodepoint(utf8, i);
        if (prev) pen += font.Kerning(prev, cp, size);
        const Font::Glyph fg = font.Find(cp);
        if (fg.face) {
            const Glyph& g = GetGlyph(*fg.face, fg.index, raster);
            if (g.w > 0 && g.h > 0)
                out.push_back({pen + g.xoff * k, g.yoff * k, pen + (g.xoff + static_cast<float>(g.w)) * k,
                               (g.yoff + static_cast<float>(g.h)) * k, static_cast<float>(g.x) * inv,
                               static_cast<float>(g.y + g.h) * inv, static_cast<float>(g.x + g.w) * inv,
                               static_cast<float>(g.y) * inv});
        }
        pen += font.Advance(cp, size);
        prev = cp;
    }
    return pen;
}

GLuint GlyphAtlas::Texture() {
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
        dirty_ = false;
    }
    if (dirty_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const int rows = std::min(size_, penY_ + rowH_ + 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size_, rows, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
        dirty_ = false;
    }
    return texture_;
}

} // namespace engine::gl
