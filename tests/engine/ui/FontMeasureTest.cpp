#include <gtest/gtest.h>

#include <stb_truetype.h>

#include <string>

#include "engine/ui/Font.h"

using namespace engine;

// A line's width is its glyphs' advances plus each neighbouring pair's kerning, read from the face
// itself; pairs kept from earlier lines (either order, other sizes, other faces) answer the same.
TEST(FontMeasure, ALinesWidthIsItsAdvancesAndEachPairsKerning) {
    const Font& font = Font::Default();
    ASSERT_FALSE(font.faces().empty());
    auto expected = [&](const std::string& s, float size) {
        float w = 0;
        Font::Glyph prev;
        for (size_t i = 0; i < s.size();) {
            const Font::Glyph g = font.Find(NextCodepoint(s, i));
            if (prev.face && prev.face == g.face)
                w += static_cast<float>(stbtt_GetGlyphKernAdvance(&prev.face->info(), prev.index, g.index)) * prev.face->Scale(size);
            const Font::Glyph shown = g.face ? g : font.Find(' '); // a missing glyph measures as a space
            w += static_cast<float>(shown.face->AdvanceUnits(shown.index)) * shown.face->Scale(size);
            prev = g;
        }
        return w;
    };
    // Two letters the face kerns differently in the two orders.
    auto kern = [&](char x, char y) {
        const Font::Glyph gx = font.Find(static_cast<uint32_t>(x)), gy = font.Find(static_cast<uint32_t>(y));
        return gx.face == gy.face ? stbtt_GetGlyphKernAdvance(&gx.face->info(), gx.index, gy.index) : 0;
    };
    std::string pair;
    for (char x = 'A'; x <= 'Z' && pair.empty(); ++x)
        for (char y = 'a'; y <= 'z' && pair.empty(); ++y)
            if (kern(x, y) != kern(y, x)) pair = {x, y};
    ASSERT_FALSE(pair.empty());
    const std::string back{pair[1], pair[0]};
    const struct {
        std::string text;
        float size;
    } cases[] = {{pair, 48},    {back, 48},         {pair + back + pair, 96}, {"AVAVA", 96},           {"To Ty", 40},
                 {back, 17},    {"1.25kg", 64},     {"A\xE4\xBD\xA0V", 48},   {"\xEE\x80\x80V", 48}, {"", 48}};
    for (int round = 0; round < 2; ++round) // the second round reads kept pairs
        for (const auto& c : cases) EXPECT_EQ(font.MeasureLine(c.text, c.size), expected(c.text, c.size)) << c.text << " at " << c.size;
}
