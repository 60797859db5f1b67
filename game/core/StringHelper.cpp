/*
 * Turns numbers and weights into the short texts the game shows, and takes separated table text
 * apart. ParsePosition builds on Split. The weight functions work in two stages, first reducing a
 * weight to what is visible and then writing it, so callers can compare the first stage and skip
 * the second.
 */
#include "game/core/StringHelper.h"

#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/FloatBits.h"

// Integer division cuts and never rounds: 1290 gives k 1 and d 2, so "1.2k", while 1000 gives
// "1k". Negative numbers take the first return and are written in full.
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
        // Empty pieces are kept: "a||b" gives three, and empty text gives one empty piece.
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
        // strtof leaves end at begin when it read no number. Text after a number is ignored, so
        // "3abc" counts as 3.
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

std::string StringHelper::WeightText(float grams, bool inKg) { return WeightText(WeightShownOf(grams, inKg)); }

StringHelper::WeightShown StringHelper::WeightShownOf(float grams, bool inKg) {
    WeightShown shown;
    shown.inKg = inKg;
    // 1257 loses its remainder 7 and is kept as the bits of 1250, later written as "1.25kg".
    if (inKg) shown.tens = engine::FloatBits(grams - std::fmod(grams, 10.0f));
    else shown.grams = static_cast<int>(grams);
    return shown;
}

std::string StringHelper::WeightText(const WeightShown& shown) {
    if (!shown.inKg) return std::to_string(shown.grams) + "g";
    float tens;
    std::memcpy(&tens, &shown.tens, sizeof tens);
    return FloatText(tens / 1000) + "kg";
}
