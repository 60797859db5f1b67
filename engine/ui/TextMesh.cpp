#include "engine/ui/TextMesh.h"

#include <cstring>

#include "engine/reflect/Reflect.h"
#include "engine/ui/Font.h"

namespace engine {

const Font& TextMesh::GetFont() const { return font_.Get(font); }

void TextMesh::OnDestroy() { font_.Release(); }

TextLayout TextMesh::Layout() const {
    const TextAnchor lineAlign = alignment == TextAlignment::Left ? TextAnchor::UpperLeft
                                 : alignment == TextAlignment::Center ? TextAnchor::UpperCenter : TextAnchor::UpperRight;
    TextLayout probe = TextLayout::Build(GetFont(), text, static_cast<float>(fontSize), lineSpacing, 0, lineAlign, 0, 0);
    // Align lines within the block's own width.
    return TextLayout::Build(GetFont(), text, static_cast<float>(fontSize), lineSpacing, 0, lineAlign, probe.width, probe.height);
}

glm::vec2 TextMesh::size() const {
    const Font& f = GetFont();
    uint32_t spacing = 0; // the bits: the browser's library has no std::bit_cast
    std::memcpy(&spacing, &lineSpacing, sizeof spacing);
    Measured& m = measured_;
    if (m.font != &f || m.fontSize != fontSize || m.lineSpacingBits != spacing || m.text != text || m.fontAddress != font) {
        const TextLayout l = TextLayout::Build(f, text, static_cast<float>(fontSize), lineSpacing, 0, TextAnchor::UpperLeft, 0, 0);
        m = Measured{&f, font, text, fontSize, spacing, glm::vec2(l.width, l.height)};
    }
    return m.pixels * unitsPerPixel();
}

glm::vec2 TextMesh::origin() const {
    const glm::vec2 s = size();
    const int a = static_cast<int>(anchor), col = a % 3, row = a / 3;
    // x to the block's left edge, y up to its top edge (world y grows upwards).
    return {-s.x * static_cast<float>(col) / 2, s.y * static_cast<float>(row) / 2};
}

POPTOWN_REFLECT(TextMesh)

} // namespace engine
