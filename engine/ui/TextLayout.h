#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/EnumTable.h"

namespace engine {

class Font;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
POPTOWN_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight)

// Lines of a text at a size: breaks at "\n" and, with a wrap width, between words (or anywhere
// in scripts without spaces). Positions are in pixels from the box's top-left, y downwards to
// each baseline, so a renderer places glyphs without measuring again.
struct TextLayout {
    struct Line {
        std::string text;
        float width = 0;
        float x = 0;        // left edge within the box after alignment
        float baseline = 0; // from the top of the text block
    };
    std::vector<Line> lines;
    float lineHeight = 0;
    float width = 0;  // widest line
    float height = 0; // lines × line height × spacing
    float top = 0;    // the block's top within the box after vertical alignment

    // `wrapWidth` <= 0 keeps lines whole; the box (w × h) is used for alignment only.
    static TextLayout Build(const Font& font, std::string_view text, float size, float lineSpacing, float wrapWidth,
                            TextAnchor anchor, float boxWidth, float boxHeight);
};

} // namespace engine
