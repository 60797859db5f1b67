#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/FontFace.h"

namespace engine {

// A chain of faces: each code point comes from the first face that has it (Latin from DejaVu,
// Chinese and Japanese from Noto CJK), so one label mixes scripts.
class Font {
public:
    struct Glyph {
        const FontFace* face = nullptr; // null: no face has it (drawn as nothing, measured as a space)
        int index = 0;
    };

    explicit Font(std::vector<std::shared_ptr<FontFace>> faces) : faces_(std::move(faces)) {}

    // DejaVu Sans, then Noto Sans CJK (Japanese face); opened on first use and kept for the run.
    static Font& Default();
    // Where the system fonts are; a test or the browser build may point elsewhere.
    static void SetDefaultFiles(std::vector<std::pair<std::string, int>> files);
    // The system chain with Chinese (simplified) or Japanese glyph shapes for the shared ideographs.
    static void UseChineseShapes(bool chinese);
    // Back to the default files of a fresh start.
    static void ResetForTests();

    Glyph Find(uint32_t codepoint) const;
    // Metrics in pixels for a font size in pixels per em; the first face sets the line metrics.
    float Advance(uint32_t codepoint, float size) const;
    float Kerning(uint32_t a, uint32_t b, float size) const;
    float Ascent(float size) const;
    float Descent(float size) const; // positive, below the baseline
    float LineHeight(float size) const;
    // Width of one line of UTF-8 text (no line breaks inside).
    float MeasureLine(std::string_view utf8, float size) const;

    const std::vector<std::shared_ptr<FontFace>>& faces() const { return faces_; }

private:
    // The same for a glyph already found (a missing one measures as a space).
    float AdvanceOf(Glyph g, float size) const;
    static float KerningOf(Glyph a, Glyph b, float size);
    std::vector<std::shared_ptr<FontFace>> faces_;
};

// Decodes one UTF-8 code point at `i` and moves `i` past it; bad bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i);

// Teaches the asset database to load .ttf, .otf and .ttc files as fonts (with the default chain behind).
void RegisterFontAssetLoaders();

} // namespace engine
