#include "engine/render/gl/GlyphAtlas.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "stb_truetype.h"

namespace engine::gl {

struct GlyphAtlas::Face {
    void* map = MAP_FAILED;
    size_t length = 0;
    stbtt_fontinfo info{};
    float ascent = 0, descent = 0, unitsPerEm = 1; // font units
    ~Face() {
        if (map != MAP_FAILED) munmap(map, length);
    }
    bool Open(const char* path, int index) {
        int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        if (fstat(fd, &st) != 0) {
            ::close(fd);
            return false;
        }
        length = static_cast<size_t>(st.st_size);
        map = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        if (map == MAP_FAILED) return false;
        auto* data = static_cast<const unsigned char*>(map);
        int offset = stbtt_GetFontOffsetForIndex(data, index);
        if (offset < 0 || !stbtt_InitFont(&info, data, offset)) return false;
        int a, d, g;
        stbtt_GetFontVMetrics(&info, &a, &d, &g);
        ascent = static_cast<float>(a);
        descent = static_cast<float>(d);
        unitsPerEm = ascent - descent;
        return true;
    }
    float Scale(float pixelHeight) const { return pixelHeight / unitsPerEm; }
};

GlyphAtlas::GlyphAtlas() : pixels_(static_cast<size_t>(size_) * static_cast<size_t>(size_), 0) {}

GlyphAtlas::~GlyphAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

bool GlyphAtlas::Init(CjkFace cjk) {
    struct Source {
        const char* path;
        int index;
    } sources[] = {{"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0},
                   {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
                   {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", static_cast<int>(cjk)},
                   {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", static_cast<int>(cjk)}};
    bool latin = false, other = false;
    for (auto& s : sources) {
        const bool isLatin = std::string(s.path).find("dejavu") != std::string::npos;
        if ((isLatin && latin) || (!isLatin && other)) continue; // bold first, regular as fallback
        auto f = std::make_unique<Face>();
        if (!f->Open(s.path, s.index)) continue;
        (isLatin ? latin : other) = true;
        faces_.push_back(std::move(f));
    }
    if (faces_.empty()) {
        Log::Error("GlyphAtlas: no font found (install fonts-dejavu-core and fonts-noto-cjk)");
        return false;
    }
    return true;
}

GlyphAtlas::Face* GlyphAtlas::FaceFor(char32_t cp) {
    for (auto& f : faces_)
        if (stbtt_FindGlyphIndex(&f->info, static_cast<int>(cp)) != 0) return f.get();
    return faces_.empty() ? nullptr : faces_.front().get();
}

int GlyphAtlas::RasterSize(float pixelHeight) {
    // A few raster sizes serve every text size; quads scale from the nearest one above.
    for (int s : {24, 40, 64, 96, 128})
        if (pixelHeight <= static_cast<float>(s)) return s;
    return 128;
}

const GlyphAtlas::Glyph& GlyphAtlas::GetGlyph(char32_t cp, int raster, Face*& face) {
    face = FaceFor(cp);
    const int faceIndex = face ? static_cast<int>(std::find_if(faces_.begin(), faces_.end(), [&](auto& f) {
                                                      return f.get() == face;
                                                  }) - faces_.begin())
                               : -1;
    auto key = std::make_tuple(faceIndex, cp, raster);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    if (face) {
        const float scale = face->Scale(static_cast<float>(raster));
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&face->info, static_cast<int>(cp), &adv, &lsb);
        g.advance = static_cast<float>(adv) * scale;
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBox(&face->info, static_cast<int>(cp), scale, scale, &x0, &y0, &x1, &y1);
        g.w = x1 - x0;
        g.h = y1 - y0;
        g.xoff = static_cast<float>(x0);
        g.yoff = static_cast<float>(-y1); // bottom of the bitmap, y up
        if (g.w > 0 && g.h > 0) {
            if (penX_ + g.w + 1 >= size_) {
                penX_ = 1;
                penY_ += rowH_ + 1;
                rowH_ = 0;
            }
            if (penY_ + g.h + 1 >= size_) {
                // Full: start over; glyphs in use this frame are rasterised again.
                Log::Warning("GlyphAtlas: atlas full, clearing");
                glyphs_.clear();
                std::fill(pixels_.begin(), pixels_.end(), 0);
                penX_ = penY_ = 1;
                rowH_ = 0;
            }
            g.x = penX_;
            g.y = penY_;
            stbtt_MakeCodepointBitmap(&face->info, &pixels_[static_cast<size_t>(g.y) * static_cast<size_t>(size_) +
                                                            static_cast<size_t>(g.x)],
                                      g.w, g.h, size_, scale, scale, static_cast<int>(cp));
            penX_ += g.w + 1;
            rowH_ = std::max(rowH_, g.h);
            dirty_ = true;
        }
    }
    return glyphs_.emplace(key, g).first->second;
}

std::vector<char32_t> GlyphAtlas::Decode(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + static_cast<size_t>(n) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
    return out;
}

float GlyphAtlas::Layout(std::string_view utf8, float pixelHeight, std::vector<GlyphQuad>& out) {
    const int raster = RasterSize(pixelHeight);
    const float k = pixelHeight / static_cast<float>(raster);
    float pen = 0;
    for (char32_t cp : Decode(utf8)) {
        Face* face = nullptr;
        const Glyph& g = GetGlyph(cp, raster, face);
        if (g.w > 0 && g.h > 0) {
            const float inv = 1.0f / static_cast<float>(size_);
            out.push_back({pen + g.xoff * k, g.yoff * k, pen + (g.xoff + static_cast<float>(g.w)) * k,
                           (g.yoff + static_cast<float>(g.h)) * k, static_cast<float>(g.x) * inv,
                           static_cast<float>(g.y + g.h) * inv, static_cast<float>(g.x + g.w) * inv,
                           static_cast<float>(g.y) * inv});
        }
        pen += g.advance * k;
    }
    return pen;
}

float GlyphAtlas::Measure(std::string_view utf8, float pixelHeight) {
    std::vector<GlyphQuad> scratch;
    return Layout(utf8, pixelHeight, scratch);
}

float GlyphAtlas::Ascent(float px) const {
    return faces_.empty() ? px * 0.8f : faces_.front()->ascent * faces_.front()->Scale(px);
}
float GlyphAtlas::Descent(float px) const {
    return faces_.empty() ? -px * 0.2f : faces_.front()->descent * faces_.front()->Scale(px);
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
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size_, penY_ + rowH_ + 1 < size_ ? penY_ + rowH_ + 1 : size_, GL_RED,
                        GL_UNSIGNED_BYTE, pixels_.data());
        dirty_ = false;
    }
    return texture_;
}

} // namespace engine::gl
