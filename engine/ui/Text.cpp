/*
 * Measures and places a widget's text by handing its current fields to TextLayout::Build, which
 * runs again on each call.
 */
#include "engine/ui/Text.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/Font.h"

namespace engine {

// Can load or swap the font despite being const, as the handle is mutable.
const Font& Text::GetFont() const { return font_.Get(font); }

void Text::OnDestroy() { font_.Release(); }

float Text::preferredWidth() const {
    return TextLayout::Build(GetFont(), text, static_cast<float>(fontSize), lineSpacing, 0, alignment, 0, 0).width;
}

float Text::preferredHeight() const {
    return TextLayout::Build(GetFont(), text, static_cast<float>(fontSize), lineSpacing, 0, alignment, 0, 0).height;
}

TextLayout Text::Layout() const {
    const Rect r = worldRect();
    // A width of 0 turns wrapping off in Build.
    const float wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? r.width : 0;
    return TextLayout::Build(GetFont(), text, static_cast<float>(fontSize), lineSpacing, wrap, alignment, r.width, r.height);
}

POPTOWN_REFLECT(Text)

} // namespace engine
