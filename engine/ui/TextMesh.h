#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Color.h"
#include "engine/reflect/EnumTable.h"
#include "engine/reflect/ReflectDecl.h"
#include "engine/render/RenderedBehaviour.h"
#include "engine/ui/FontHandle.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Font;

enum class TextAlignment { Left, Center, Right };
POPTOWN_ENUM(TextAlignment, Left, Center, Right)

// Text standing in the world (gate labels, the character's score). One font pixel is
// characterSize / 10 units, so fontSize 64 at characterSize 0.1 stands 0.64 units per em.
// `anchor` says which point of the text block sits at the object's position.
class TextMesh : public RenderedBehaviour<TextMesh> {
public:
    std::string text;
    std::string font; // address; empty: the default chain
    int fontSize = 64;
    float characterSize = 0.1f;
    float lineSpacing = 1;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    Color color;

    void SetText(std::string t) { text = std::move(t); }
    float unitsPerPixel() const { return characterSize / 10; }
    // Size of the text block in world units (before the object's scale).
    glm::vec2 size() const;
    // Lines in font pixels; the block's top-left sits at `origin()` units from the object.
    TextLayout Layout() const;
    glm::vec2 origin() const;
    const Font& GetFont() const;

    void OnDestroy() override;

    POPTOWN_COMPONENT_DECL(TextMesh, Behaviour, text, font, fontSize, characterSize, lineSpacing, anchor, alignment, color, SetText)

private:
    mutable FontHandle font_;
    // The block's size in font pixels and what it was measured from: measuring lays the text out.
    struct Measured {
        const Font* font = nullptr;
        std::string fontAddress, text;
        int fontSize = 0;
        uint32_t lineSpacingBits = 0;
        glm::vec2 pixels{0.0f};
    };
    mutable Measured measured_;
};

} // namespace engine
