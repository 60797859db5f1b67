#pragma once
#include <cstdint>

namespace engine {

// Seedable game randomness; the same seed gives the same draws on every machine.
class Random {
public:
    static void InitState(uint64_t seed);
    static uint64_t Seed();
    // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    static float Range(float minInclusive, float maxInclusive);
    static float value(); // [0, 1]
    static uint32_t Next();
};

} // namespace engine
