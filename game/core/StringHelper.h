#pragma once
#include <string>

class StringHelper {
public:
    // Short number text: 999, 1k, 1.2k (the decimal is cut), 2m, or 2m2345.6k with showAll.
    static std::string FormatNumber(int number, bool showAll = false);
    // A float as the game prints weights and factors: up to 7 significant digits, no trailing zeros
    // ("%.7g": 1.25, 300, 1e+10).
    static std::string FloatText(float x);
};
