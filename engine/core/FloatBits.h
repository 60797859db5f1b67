#pragma once
#include <cstdint>
#include <cstring>

namespace engine {

// A float's bits, for exact comparisons (-0 and 0, NaNs); the browser's C++ library has no std::bit_cast.
inline uint32_t FloatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

} // namespace engine
