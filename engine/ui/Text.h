#pragma once
#include <string>

#include "engine/reflect/EnumTable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/FontHandle.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Font;

enum class HorizontalWrapMode { Wrap, Overflow };
POPTOWN_ENUM(HorizontalWrapMode, Wrap, Overflow)

// Screen text in its rectangle, measured with the real font. Not a touch target by default,
// so labels never steal a button's touches.
class Text : public Graphic {
public:
    std::string text;
    std::string font; // address of a font file; empty: the default chain
    int fontSize = 40; // pixels per em, canvas pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;

    Text() { raycastTarget = false; }

    void SetText(std::string t) { text = std::move(t); }
    // Width and height the text needs on one line per "\n" (no wrapping).
    float preferredWidth() const;
    float preferredHeight() const;
    // Lines placed in the rectangle, for drawing and tests.
    TextLayout Layout() const;
    const Font& GetFont() const;

    void OnDestroy() override;

    POPTOWN_COMPONENT_DECL(Text, Graphic, text, font, fontSize, alignment, lineSpacing, horizontalOverflow, SetText)

private:
    mutable FontHandle font_;
};

} // namespace engine
