#include "game/core/StringHelper.h"

#include <cstdio>

std::string StringHelper::FormatNumber(int number, bool showAll) {
    if (number < 1000) return std::to_string(number);
    const int k = number / 1000;
    const int d = (number % 1000) / 100;
    std::string t = std::to_string(k) + (d != 0 ? "." + std::to_string(d) : "") + "k";
    if (k < 1000) return t;
    const int m = k / 1000;
    return std::to_string(m) + "m" + (showAll ? t : "");
}

std::string StringHelper::FloatText(float x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(x));
    return buf;
}
