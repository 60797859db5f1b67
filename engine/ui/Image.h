#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/reflect/EnumTable.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
POPTOWN_ENUM(ImageType, Simple, Sliced, Filled)
POPTOWN_ENUM(FillMethod, Horizontal, Vertical, Radial360)

// One rectangle of an image on the screen and the part of its picture drawn there (uv: x0, y0, x1, y1).
struct ImagePiece {
    Rect rect;
    glm::vec4 uv{0, 0, 1, 1};
};

// A picture (texture address; none draws a plain colour) in its rectangle, tinted by `color`.
// Sliced: the picture's `border` (left, bottom, right, top, in picture pixels) keeps its size, so
// rounded corners stay round at any size; the edges stretch along and the middle both ways.
class Image : public Graphic {
public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1; // 0..1, for Filled
    int fillOrigin = 0;   // 0: from left / bottom / top for radial; 1: the other end
    bool preserveAspect = false;
    glm::vec4 border{0};                // Sliced: left, bottom, right, top in picture pixels
    float pixelsPerUnitMultiplier = 1;  // Sliced: screen pixels per picture pixel of the border

    // The rectangles that draw this image in `rect`, for a picture of `pictureSize` pixels.
    std::vector<ImagePiece> Pieces(const Rect& rect, glm::vec2 pictureSize) const;

    void SetFillAmount(float v) { fillAmount = v < 0 ? 0 : (v > 1 ? 1 : v); }

    POPTOWN_COMPONENT(Image, Graphic, sprite, type, fillMethod, fillAmount, fillOrigin, preserveAspect, border,
                      pixelsPerUnitMultiplier)
};

} // namespace engine
