#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

class StringHelper {
public:
    // Short number text: 999, 1k, 1.2k (the decimal is cut), 2m, or 2m2345.6k with showAll.
    static std::string FormatNumber(int number, bool showAll = false);
    // The pieces of text between the separators (one piece when there is none).
    static std::vector<std::string> Split(const std::string& text, char separator);
    // "x|y|z": the first three pieces as floating-point numbers; false (out unchanged) unless all three parse.
    static bool ParsePosition(const std::string& text, glm::vec3& out);
    // A float as the game prints weights and factors: up to 7 significant digits, no trailing zeros
    // ("%.7g": 1.25, 300, 1e+10).
    static std::string FloatText(float x);
    // A weight as the character's counter shows it: whole grams ("850g"), or in kilograms cut to tens
    // of grams ("1.25kg"); without the unit given, kilograms above 1000 g.
    static std::string WeightText(float grams, bool inKg);
    static std::string WeightText(float grams) { return WeightText(grams, grams > 1000); }
    // All that WeightText writes for a weight: equal ones write the same text, so a counter shown
    // every frame formats only when this changes.
    struct WeightShown {
        bool inKg = false;
        int grams = 0;       // whole grams
        uint32_t tens = 0;   // the grams cut to tens, as bits (-0 and 0 read differently)
        bool operator==(const WeightShown&) const = default;
    };
    static WeightShown WeightShownOf(float grams, bool inKg);
    static std::string WeightText(const WeightShown& shown);
};
