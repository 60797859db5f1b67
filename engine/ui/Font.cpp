/*
 * Finds glyphs along a chain of font faces and measures text with them. Find picks the first face
 * that has a code point, and the advance and kerning methods scale that face's units to pixels.
 * The default chain is built lazily from a replaceable file list, and loaded font assets get its
 * faces appended as fallbacks.
 */
#include "engine/ui/Font.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
const std::vector<std::pair<std::string, int>> kStartFiles = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0},
};
std::vector<std::pair<std::string, int>>& DefaultFiles() {
    static std::vector<std::pair<std::string, int>> files = kStartFiles;
    return files;
}
std::unique_ptr<Font>& DefaultFont() {
    static std::unique_ptr<Font> font;
    return font;
}
} // namespace

void Font::SetDefaultFiles(std::vector<std::pair<std::string, int>> files) {
    DefaultFiles() = std::move(files);
    // Destroys the cached font, so the next Default call rebuilds it; a reference from an earlier
    // Default call must not be used after this.
    DefaultFont().reset();
}

void Font::ResetForTests() {
    // The loaded default font is kept when its files did not change: loading it is slow.
    if (DefaultFiles() != kStartFiles) SetDefaultFiles(kStartFiles);
}

void Font::UseChineseShapes(bool chinese) {
    // Noto Sans CJK collection: face 0 is Japanese, face 2 Simplified Chinese.
    SetDefaultFiles({{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
                     {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", chinese ? 2 : 0}});
}

Font& Font::Default() {
    auto& f = DefaultFont();
    if (!f) {
        std::vector<std::shared_ptr<FontFace>> faces;
        // A file that does not open is skipped, which shortens the chain and may leave it empty.
        for (auto& [path, index] : DefaultFiles())
            if (auto face = FontFace::Open(path, index)) faces.push_back(std::move(face));
        f = std::make_unique<Font>(std::move(faces));
    }
    return *f;
}

// Glyph index 0 means the face lacks the code point, so the search goes on to the next face.
Font::Glyph Font::Find(uint32_t cp) const {
    for (auto& face : faces_)
        if (int g = face->GlyphIndex(cp)) return {face.get(), g};
    return {};
}

float Font::Advance(uint32_t cp, float size) const { return AdvanceOf(Find(cp), size); }

// With no space glyph either, half the size is used: 10 pixels at size 20.
float Font::AdvanceOf(Glyph g, float size) const {
    if (!g.face) g = Find(' ');
    return g.face ? g.face->AdvanceUnits(g.index) * g.face->Scale(size) : size * 0.5f;
}

float Font::Kerning(uint32_t a, uint32_t b, float size) const { return KerningOf(Find(a), Find(b), size); }

// Kerning units belong to one face, so a pair that spans two faces gets none.
float Font::KerningOf(Glyph a, Glyph b, float size) {
    if (!a.face || a.face != b.face) return 0;
    return a.face->KernUnits(a.index, b.index) * a.face->Scale(size);
}

float Font::Ascent(float size) const { return faces_.empty() ? size * 0.8f : faces_[0]->ascentUnits() * faces_[0]->Scale(size); }
float Font::Descent(float size) const { return faces_.empty() ? size * 0.2f : -faces_[0]->descentUnits() * faces_[0]->Scale(size); }

float Font::LineHeight(float size) const {
    if (faces_.empty()) return size * 1.2f;
    const FontFace& f = *faces_[0];
    return (f.ascentUnits() - f.descentUnits() + f.lineGapUnits()) * f.Scale(size);
}

float Font::MeasureLine(std::string_view s, float size) const {
    // Each code point is looked up once, for its advance and both of its kernings.
    float w = 0;
    uint32_t prev = 0;
    Glyph prevGlyph;
    for (size_t i = 0; i < s.size();) {
        const uint32_t cp = NextCodepoint(s, i);
        const Glyph g = Find(cp);
        // `prev` is 0 at the start of the line, where there is no pair to kern.
        if (prev) w += KerningOf(prevGlyph, g, size);
        w += AdvanceOf(g, size);
        prev = cp;
        prevGlyph = g;
    }
    return w;
}

// Needs `i` below `s.size()`. Bad or cut-off sequences advance a single byte, so decoding picks up
// again at the next valid lead byte.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // `n` is the number of continuation bytes that the lead byte announces, or -1 for a byte that
    // cannot lead.
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (n < 0 || i + static_cast<size_t>(n) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    if (n == 0) {
        ++i;
        return c;
    }
    // The mask keeps the lead byte's payload bits. For E2 82 AC, n = 2 keeps 2; the loop then
    // makes 2 * 64 + 2 = 130 and 130 * 64 + 44 = 8364, which is U+20AC.
    uint32_t cp = c & (0x3F >> n);
    for (int k = 1; k <= n; ++k) {
        const auto d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((d & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (d & 0x3F);
    }
    i += static_cast<size_t>(n) + 1;
    return cp;
}

void RegisterFontAssetLoaders() {
    AssetDatabase::RegisterLoader<Font>([](const std::string&, const std::filesystem::path& file) -> std::shared_ptr<Font> {
        auto face = FontFace::Open(file, 0);
        if (!face) return nullptr;
        std::vector<std::shared_ptr<FontFace>> faces{face};
        // The default faces are shared as they are now; changing the default files later does not
        // alter fonts already loaded.
        for (auto& f : Font::Default().faces()) faces.push_back(f);
        return std::make_shared<Font>(std::move(faces));
    });
}

} // namespace engine
