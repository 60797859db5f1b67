#pragma once
#include <string>
#include <string_view>

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    // "#rrggbb" or "#rrggbbaa"; false (and unchanged) when the text is not one of those.
    static bool Parse(std::string_view text, Color& out);
    std::string ToHex() const;
    bool operator==(const Color&) const = default;

    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }
};

} // namespace engine
