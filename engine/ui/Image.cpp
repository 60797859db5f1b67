#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {
namespace {
// Keeps the share `f` of one axis of a filled image, from its start or from its end.
void CutFill(float& pos, float& size, float& uv0, float& uv1, float f, bool fromStart) {
    if (fromStart) {
        uv1 = f;
    } else {
        pos += size * (1 - f);
        uv0 = 1 - f;
    }
    size *= f;
}

// One axis of a sliced image: the three spans' screen edges and picture edges. Borders wider than the
// rectangle shrink together so that they meet in the middle.
struct Spans {
    float at[4];
    float uv[4];
};
Spans Slice(float pos, float size, float lo, float hi, float picture, float scale) {
    float a = lo * scale, b = hi * scale;
    if (a + b > size && a + b > 0) {
        const float k = size / (a + b);
        a *= k;
        b *= k;
    }
    const float p = picture > 0 ? picture : 1;
    return {{pos, pos + a, pos + size - b, pos + size}, {0, lo / p, 1 - hi / p, 1}};
}
} // namespace

std::vector<ImagePiece> Image::Pieces(const Rect& rect, glm::vec2 pictureSize) const {
    std::vector<ImagePiece> out;
    if (type == ImageType::Sliced && pictureSize.x > 0 && pictureSize.y > 0 && border != glm::vec4(0)) {
        const Spans x = Slice(rect.x, rect.width, border.x, border.z, pictureSize.x, pixelsPerUnitMultiplier);
        const Spans y = Slice(rect.y, rect.height, border.y, border.w, pictureSize.y, pixelsPerUnitMultiplier);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const Rect r{x.at[i], y.at[j], x.at[i + 1] - x.at[i], y.at[j + 1] - y.at[j]};
                if (r.width > 0 && r.height > 0) out.push_back({r, {x.uv[i], y.uv[j], x.uv[i + 1], y.uv[j + 1]}});
            }
        return out;
    }
    ImagePiece one{rect, {0, 0, 1, 1}};
    if (type == ImageType::Filled) {
        // Radial fills are shown as horizontal ones.
        if (fillMethod == FillMethod::Vertical)
            CutFill(one.rect.y, one.rect.height, one.uv.y, one.uv.w, fillAmount, fillOrigin == 0);
        else
            CutFill(one.rect.x, one.rect.width, one.uv.x, one.uv.z, fillAmount, fillOrigin == 0);
    }
    if (one.rect.width > 0 && one.rect.height > 0) out.push_back(one);
    return out;
}

} // namespace engine
