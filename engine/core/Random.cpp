/*
 * Keeps one global generator state behind all the draws: Next steps it, and value and both Range
 * forms build on Next, so mixed calls share one sequence.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
// xoshiro128** seeded through splitmix64: small, fast and fully specified.
struct RandomState {
    uint64_t seed = 1;
    uint32_t s[4] = {};
};
RandomState& St() {
    static RandomState r = [] {
        RandomState x;
        return x;
    }();
    return r;
}
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
bool g_seeded = false;
} // namespace

void Random::InitState(uint64_t seed) {
    auto& r = St();
    r.seed = seed;
    uint64_t x = seed;
    for (int i = 0; i < 2; ++i) {
        uint64_t v = SplitMix(x);
        r.s[2 * i] = static_cast<uint32_t>(v);
        r.s[2 * i + 1] = static_cast<uint32_t>(v >> 32);
    }
    g_seeded = true;
}

uint64_t Random::Seed() { return St().seed; }

uint32_t Random::Next() {
    // Without an InitState call the draws are those of seed 1.
    if (!g_seeded) InitState(1);
    auto& s = St().s;
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Scales the 32-bit draw by multiply and shift: for Range(10, 15) a draw of 2^31 gives (2^31 *
    // 5) >> 32 = 2, so 12.
    return static_cast<int>(minInclusive + static_cast<int64_t>((static_cast<uint64_t>(Next()) * span) >> 32));
}

// Uses the top 24 bits, as many as a float holds exactly, and divides by 2^24 - 1 so that 1 itself
// can come up.
float Random::value() { return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

} // namespace engine
