/*
 * Splits text at newlines, wraps each paragraph and places the lines for an anchor. Build collects
 * the raw lines through Wrap, then measures each finished line, as horizontal alignment needs its
 * width. The block's height, and with it the vertical offset, follows from the number of lines.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"

namespace engine {
namespace {
bool BreaksAnywhere(uint32_t cp) {
    // CJK ideographs, kana and full-width forms take a line break between any two characters.
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF);
}

void Wrap(const Font& font, std::string_view para, float size, float wrap, std::vector<std::string>& out) {
    if (wrap <= 0) {
        out.emplace_back(para);
        return;
    }
    std::string line;
    float width = 0;
    size_t lastBreak = std::string::npos; // byte position in `line` after which it may break
    for (size_t i = 0; i < para.size();) {
        const size_t start = i;
        const uint32_t cp = NextCodepoint(para, i);
        const float adv = font.Advance(cp, size);
        // A space may hang past the edge without causing a break, and a character wider than the
        // limit still goes on an empty line, so the loop cannot stall.
        if (width + adv > wrap && !line.empty() && cp != ' ') {
            // With 10-pixel characters and a limit of 50, "ab cde" overflows at "e": "ab" is
            // pushed, "cd" is carried over and "e" joins it. With no break point the line is cut
            // right before the character.
            if (lastBreak != std::string::npos && lastBreak > 0) {
                std::string rest = line.substr(lastBreak);
                line.resize(lastBreak);
                while (!line.empty() && line.back() == ' ') line.pop_back();
                out.push_back(line);
                line = rest;
            } else {
                out.push_back(line);
                line.clear();
            }
            lastBreak = std::string::npos;
            width = font.MeasureLine(line, size);
        }
        if (cp == ' ' && line.empty() && !out.empty()) continue; // no leading space on a wrapped line
        line.append(para.substr(start, i - start));
        width += adv;
        if (cp == ' ' || BreaksAnywhere(cp)) lastBreak = line.size();
    }
    // Runs for an empty paragraph too, so blank lines keep their height.
    out.push_back(line);
}
} // namespace

TextLayout TextLayout::Build(const Font& font, std::string_view text, float size, float lineSpacing, float wrapWidth,
                             TextAnchor anchor, float boxWidth, float boxHeight) {
    TextLayout L;
    L.lineHeight = font.LineHeight(size) * lineSpacing;
    std::vector<std::string> raw;
    for (size_t from = 0;;) {
        const size_t nl = text.find('\n', from);
        Wrap(font, text.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from), size, wrapWidth, raw);
        if (nl == std::string_view::npos) break;
        from = nl + 1;
    }
    const int a = static_cast<int>(anchor);
    // Relies on the enum listing three columns per row: MiddleRight is 5, giving column 2 and row
    // 1.
    const int col = a % 3, row = a / 3;
    const float ascent = font.Ascent(size);
    for (size_t i = 0; i < raw.size(); ++i) {
        Line line;
        line.width = font.MeasureLine(raw[i], size);
        line.text = std::move(raw[i]);
        line.x = col == 0 ? 0 : col == 1 ? (boxWidth - line.width) / 2 : boxWidth - line.width;
        line.baseline = ascent + static_cast<float>(i) * L.lineHeight;
        L.width = std::max(L.width, line.width);
        L.lines.push_back(std::move(line));
    }
    L.height = static_cast<float>(L.lines.size()) * L.lineHeight;
    // Negative when the block is taller than the box: 140 in 100 gives -20 for middle and -40 for
    // lower.
    L.top = row == 0 ? 0 : row == 1 ? (boxHeight - L.height) / 2 : boxHeight - L.height;
    return L;
}

} // namespace engine
