#include "game/core/StringHelper.h"

#include <cstdlib>
#include <cmath>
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

std::vector<std::string> StringHelper::Split(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(separator, from);
        out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return out;
        from = at + 1;
    }
}

bool StringHelper::ParsePosition(const std::string& text, glm::vec3& out) {
    const auto parts = Split(text, '|');
    if (parts.size() < 3) return false;
    glm::vec3 p{0};
    for (int i = 0; i < 3; ++i) {
        const char* begin = parts[static_cast<size_t>(i)].c_str();
        char* end = nullptr;
        p[i] = std::strtof(begin, &end);
        if (end == begin) return false;
    }
    out = p;
    return true;
}

std::string StringHelper::FloatText(float x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(x));
    return buf;
}

std::string StringHelper::WeightText(float grams, bool inKg) {
    if (inKg) return FloatText((grams - std::fmod(grams, 10.0f)) / 1000) + "kg";
    return std::to_string(static_cast<int>(grams)) + "g";
}
