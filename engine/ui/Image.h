#pragma once
#include <string>

#include "engine/reflect/EnumTable.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
POPTOWN_ENUM(ImageType, Simple, Sliced, Filled)
POPTOWN_ENUM(FillMethod, Horizontal, Vertical, Radial360)

// A picture (texture address; none draws a plain colour) in its rectangle, tinted by `color`.
class Image : public Graphic {
public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1; // 0..1, for Filled
    int fillOrigin = 0;   // 0: from left / bottom / top for radial; 1: the other end
    bool preserveAspect = false;

    void SetFillAmount(float v) { fillAmount = v < 0 ? 0 : (v > 1 ? 1 : v); }

    POPTOWN_COMPONENT_DECL(Image, Graphic, sprite, type, fillMethod, fillAmount, fillOrigin, preserveAspect)
};

} // namespace engine
