#include "engine/render/gl/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontFace.h"
#include "stb_truetype.h"

namespace engine::gl {
namespace {
// Larger than any squared distance inside a glyph's box, small enough for float sums to stay exact.
constexpr float kFar = 1e7f;

// Squared distances along one row or column (Felzenszwalb and Huttenlocher's lower envelope), and
// where along the line the nearest one came from.
void DistanceLine(float* f, int* from, int n, int stride, std::vector<float>& line, std::vector<int>& v,
                  std::vector<float>& z) {
    line.resize(static_cast<size_t>(n));
    v.resize(static_cast<size_t>(n));
    z.resize(static_cast<size_t>(n) + 1);
    for (int i = 0; i < n; ++i) line[static_cast<size_t>(i)] = f[i * stride];
    auto cross = [&](int q, int p) {
        const float fq = line[static_cast<size_t>(q)] + static_cast<float>(q * q);
        const float fp = line[static_cast<size_t>(p)] + static_cast<float>(p * p);
        return (fq - fp) / static_cast<float>(2 * (q - p));
    };
    int k = 0;
    v[0] = 0;
    z[0] = -kFar * 4;
    z[1] = kFar * 4;
    for (int q = 1; q < n; ++q) {
        float s = cross(q, v[static_cast<size_t>(k)]);
        while (s <= z[static_cast<size_t>(k)]) {
            --k;
            s = cross(q, v[static_cast<size_t>(k)]);
        }
        ++k;
        v[static_cast<size_t>(k)] = q;
        z[static_cast<size_t>(k)] = s;
        z[static_cast<size_t>(k) + 1] = kFar * 4;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[static_cast<size_t>(k) + 1] < static_cast<float>(q)) ++k;
        const int p = v[static_cast<size_t>(k)];
        f[q * stride] = static_cast<float>((q - p) * (q - p)) + line[static_cast<size_t>(p)];
        from[q * stride] = p;
    }
}

// For every pixel, the nearest pixel where `seed` holds (its index; -1 when there is none).
template <class Seed>
void NearestSeeds(int w, int h, Seed seed, std::vector<int>& nearest) {
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::vector<float> d(n);
    std::vector<int> row(n), col(n);
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        d[i] = seed(static_cast<int>(i)) ? 0.0f : kFar;
        any |= d[i] == 0;
    }
    nearest.assign(n, -1);
    if (!any) return;
    std::vector<float> line, z;
    std::vector<int> v;
    for (int x = 0; x < w; ++x) DistanceLine(&d[static_cast<size_t>(x)], &row[static_cast<size_t>(x)], h, w, line, v, z);
    for (int y = 0; y < h; ++y) {
        const size_t r = static_cast<size_t>(y) * static_cast<size_t>(w);
        DistanceLine(&d[r], &col[r], w, 1, line, v, z);
        for (int x = 0; x < w; ++x) {
            const int sx = col[r + static_cast<size_t>(x)];
            const int sy = row[r + static_cast<size_t>(sx)];
            nearest[r + static_cast<size_t>(x)] = sy * w + sx;
        }
    }
}

// The field's size for a line shown `screenPixelsPerEm` large, and its margin (the reach of
// outlines and of the smoothing, in field pixels).
int FieldSize(float screenPixelsPerEm) { return screenPixelsPerEm <= 36 ? 32 : 64; }
int Margin(int fieldSize) { return fieldSize / 8; }
} // namespace

GlyphAtlas::GlyphAtlas()
    : pixels_(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(size_) * static_cast<size_t>(size_), 1))) {
    if (!pixels_) throw std::bad_alloc();
}

GlyphAtlas::~GlyphAtlas() {
    for (const Page& p : pages_)
        if (p.texture) glDeleteTextures(1, &p.texture);
}

const GlyphAtlas::Glyph& GlyphAtlas::GetGlyph(const FontFace& face, int index, int fieldSize) {
    auto key = std::make_tuple(&face, index, fieldSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    const float scale = face.Scale(static_cast<float>(fieldSize));
    const int m = Margin(fieldSize);
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&face.info(), index, scale, scale, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return glyphs_.emplace(key, g).first->second; // blank (a space)
    const int cw = x1 - x0, ch = y1 - y0;
    g.w = cw + 2 * m;
    g.h = ch + 2 * m;
    g.xoff = static_cast<float>(x0 - m);
    g.yoff = static_cast<float>(-(y1 + m));
    if (penX_ + g.w + 1 >= size_) {
        penX_ = 1;
        penY_ += rowH_ + 1;
        rowH_ = 0;
    }
    if (penY_ + g.h + 1 >= size_) {
        // Full: start over; glyphs still in use are made again as they are met.
        Log::Warning("GlyphAtlas: atlas full, clearing");
        glyphs_.clear();
        std::fill(pixels_.get(), pixels_.get() + static_cast<size_t>(size_) * static_cast<size_t>(size_), uint8_t{0});
        penX_ = penY_ = 1;
        rowH_ = 0;
        MarkDirty(0, size_);
    }
    g.x = penX_;
    g.y = penY_;
    if (FrameStats::enabled()) FrameStats::Note("new glyphs");
    // Coverage in the box with its margin, then the signed distance to the outline (positive inside).
    coverage_.assign(static_cast<size_t>(g.w) * static_cast<size_t>(g.h), 0);
    stbtt_MakeGlyphBitmap(&face.info(), &coverage_[static_cast<size_t>(m) * static_cast<size_t>(g.w) + static_cast<size_t>(m)],
                          cw, ch, g.w, scale, scale, index);
    // The distance to the outline from the nearest pixel the outline crosses (or lies beyond), with
    // that pixel's coverage placing the outline inside it: about a tenth of a pixel off at most.
    std::vector<int> toInk;
    NearestSeeds(g.w, g.h, [&](int i) { return coverage_[static_cast<size_t>(i)] > 0; }, toInk);
    NearestSeeds(g.w, g.h, [&](int i) { return coverage_[static_cast<size_t>(i)] < 255; }, nearest_);
    const float range = static_cast<float>(2 * m);
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(g.w) + static_cast<size_t>(x);
            const uint8_t c = coverage_[i];
            const int s = c == 0 ? toInk[i] : c == 255 ? nearest_[i] : static_cast<int>(i);
            float d = -range; // nothing drawn in the box at all
            if (s >= 0) {
                const float dx = static_cast<float>(x - s % g.w), dy = static_cast<float>(y - s / g.w);
                const float edge = static_cast<float>(coverage_[static_cast<size_t>(s)]) / 255.0f - 0.5f;
                const float reach = std::sqrt(dx * dx + dy * dy);
                d = c == 0 ? edge - reach : c == 255 ? reach + edge : edge;
            }
            const float v = std::clamp(0.5f + d / range, 0.0f, 1.0f);
            pixels_[static_cast<size_t>(g.y + y) * static_cast<size_t>(size_) + static_cast<size_t>(g.x + x)] =
                static_cast<uint8_t>(std::lround(v * 255.0f));
        }
    MarkDirty(g.y, g.y + g.h);
    penX_ += g.w + 1;
    rowH_ = std::max(rowH_, g.h);
    return glyphs_.emplace(key, g).first->second;
}

float GlyphAtlas::Layout(const Font& font, std::string_view utf8, float size, std::vector<GlyphQuad>& out,
                         float screenPixelsPerEm, Field& field) {
    const int fieldSize = FieldSize(screenPixelsPerEm);
    field.range = static_cast<float>(2 * Margin(fieldSize));
    field.pixelsPerEm = static_cast<float>(fieldSize);
    const float k = size / static_cast<float>(fieldSize);
    const float inv = 1.0f / static_cast<float>(size_);
    float pen = 0;
    uint32_t prev = 0;
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = NextCodepoint(utf8, i);
        if (prev) pen += font.Kerning(prev, cp, size);
        const Font::Glyph fg = font.Find(cp);
        if (fg.face) {
            const Glyph& g = GetGlyph(*fg.face, fg.index, fieldSize);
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

void GlyphAtlas::MarkDirty(int from, int to) {
    for (Page& p : pages_) {
        p.dirtyFrom = p.dirtyFrom < p.dirtyTo ? std::min(p.dirtyFrom, from) : from;
        p.dirtyTo = std::max(p.dirtyTo, to);
    }
}

void GlyphAtlas::Send(Page& p) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!p.texture) {
        glGenTextures(1, &p.texture);
        glBindTexture(GL_TEXTURE_2D, p.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Only the rows in use (and the gap below them) are ever sampled.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        p.dirtyFrom = 0;
        p.dirtyTo = std::min(size_, penY_ + rowH_ + 1);
    } else {
        glBindTexture(GL_TEXTURE_2D, p.texture);
    }
    if (p.dirtyTo > p.dirtyFrom)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, p.dirtyFrom, size_, p.dirtyTo - p.dirtyFrom, GL_RED, GL_UNSIGNED_BYTE,
                        pixels_.get() + static_cast<size_t>(p.dirtyFrom) * static_cast<size_t>(size_));
    p.dirtyFrom = p.dirtyTo = 0;
}

GLuint GlyphAtlas::Texture() {
    Page* p = &pages_[current_];
    if (p->texture && p->dirtyTo > p->dirtyFrom && p->read) {
        // This frame's draws read the current texture: the other one takes the new rows. If those
        // read it too, a new texture does (the old one is freed once its draws are done).
        current_ ^= 1;
        p = &pages_[current_];
        if (p->read && p->texture) {
            glDeleteTextures(1, &p->texture);
            p->texture = 0;
        }
    }
    if (!p->texture || p->dirtyTo > p->dirtyFrom) Send(*p);
    p->read = true;
    return p->texture;
}

void GlyphAtlas::EndFrame() {
    for (Page& p : pages_) p.read = false;
}

} // namespace engine::gl
