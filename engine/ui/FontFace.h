#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

struct stbtt_fontinfo;

namespace engine {

// One face of a font file, mapped read-only; glyph metrics are read on demand and cached in font
// units, so measuring never rasterises anything.
class FontFace {
public:
    // Null (with a log line) when the file cannot be mapped or holds no face at `index`.
    static std::shared_ptr<FontFace> Open(const std::filesystem::path& file, int index = 0);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // 0 when the face has no glyph for the code point.
    int GlyphIndex(uint32_t codepoint) const;
    // Pixels per font unit for a font size in pixels per em.
    float Scale(float pixelsPerEm) const;
    int AdvanceUnits(int glyph) const;
    int KernUnits(int glyphA, int glyphB) const;
    int ascentUnits() const { return ascent_; }
    int descentUnits() const { return descent_; } // negative
    int lineGapUnits() const { return lineGap_; }

    const stbtt_fontinfo& info() const { return *info_; } // for the glyph atlas
    const std::string& path() const { return path_; }
    int index() const { return index_; }

private:
    FontFace() = default;
    std::unique_ptr<stbtt_fontinfo> info_;
    const unsigned char* data_ = nullptr;
    size_t size_ = 0;
    std::string path_;
    int index_ = 0;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
    mutable std::unordered_map<uint32_t, int> glyphs_;
    mutable std::unordered_map<int, int> advances_;
    mutable std::unordered_map<uint64_t, int> kerns_; // by (first glyph, second glyph); the table search is slow
};

} // namespace engine
