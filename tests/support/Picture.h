#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace poptown::test {

// A PNG read back for checks: RGB at (x, y), y counted from the top.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    glm::ivec3 At(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    static Picture Load(const std::string& path);
};

} // namespace poptown::test
