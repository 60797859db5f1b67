/*
 * Converts between colour text and float channels, scaling by 255 both ways, so parsed channels
 * print back as the same bytes.
 */
#include "engine/core/Color.h"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

bool Color::Parse(std::string_view t, Color& out) {
    if (t.empty() || t[0] != '#' || (t.size() != 7 && t.size() != 9)) return false;
    // Alpha starts at 1, so seven-character text gives an opaque colour; out is written only once
    // every digit pair has passed.
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < t.size(); ++i) {
        int hi = Hex(t[1 + 2 * i]), lo = Hex(t[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        v[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

std::string Color::ToHex() const {
    // Clamps, then rounds: 0.5 gives 127.5, which becomes 128, hex 80.
    auto b = [](float x) { return static_cast<int>(std::lround(std::fmin(1.0f, std::fmax(0.0f, x)) * 255)); };
    char buf[16];
    if (a >= 1.0f)
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", b(r), b(g), b(this->b));
    else
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", b(r), b(g), b(this->b), b(a));
    return buf;
}

} // namespace engine
