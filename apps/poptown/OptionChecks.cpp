/*
 * Builds CLI::Validator objects around lambdas that get the typed text and return an empty string
 * to accept it or a message to refuse it. The lambdas leave the text as it is, so the option
 * receives what was typed. A calendar day takes two steps: Day() checks the text with ParseDay,
 * and DayStartUtc() later parses the accepted text again and turns it into seconds through
 * DaysFromCivil.
 */
#include "OptionChecks.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/reflect/EnumTable.h"
#include "game/ui/EWINDOWINDEX.h"

namespace fs = std::filesystem;

CLI::Validator OptionChecks::WholeNumberAtLeast(int min) {
    const std::string wanted = "must be a whole number of at least " + std::to_string(min);
    return CLI::Validator(
        [min, wanted](std::string& text) -> std::string {
            long long v = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            // Parsing into a long long lets a value just above INT_MAX be compared instead of
            // wrapping; one too large even for that sets ec. The end test refuses trailing text:
            // "12x" stops at the x.
            if (ec != std::errc() || end != text.data() + text.size() || v < min || v > INT_MAX)
                return wanted + ", not \"" + text + "\"";
            return {};
        },
        "");
}

CLI::Validator OptionChecks::Seconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            // strtod also reads "nan" and "inf", and turns "1e999" into infinity, hence isfinite.
            // Empty text needs its own test, because end then equals the end of the text.
            if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v < 0)
                return "must be a number of seconds of at least 0, not \"" + text + "\"";
            return {};
        },
        "");
}

CLI::Validator OptionChecks::NotEmpty() {
    return CLI::Validator([](std::string& text) -> std::string { return text.empty() ? "must not be empty" : ""; }, "");
}

CLI::Validator OptionChecks::ContentFolder() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (text.empty()) return "must not be empty";
            // With an error_code the filesystem calls report a failure as false instead of
            // throwing out of the parser.
            std::error_code ec;
            if (!fs::is_directory(text, ec)) return "no such folder: " + text;
            const fs::path archive = fs::path(text) / "Assets" / "AssetBundleRoot" / "csv.bytes";
            if (!fs::is_regular_file(archive, ec))
                return "the folder " + text + " holds no configuration archive (Assets/AssetBundleRoot/csv.bytes)";
            return {};
        },
        "");
}

CLI::Validator OptionChecks::WindowName() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            EWINDOWINDEX id{};
            if (engine::EnumParse(text, id)) return {};
            std::string names;
            for (const auto& [name, value] : engine::EnumInfo<EWINDOWINDEX>().values)
                names += (names.empty() ? "" : ", ") + name;
            return "no such window: \"" + text + "\" (one of " + names + ")";
        },
        "");
}

namespace {
// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day falls at the end of its year. For 1970-01-01: y
    // 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return int64_t{era} * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Year, month and day of "YYYY-MM-DD", or false when the text is not such a real day.
bool ParseDay(const std::string& text, int& y, unsigned& m, unsigned& d) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    auto number = [&](size_t at, size_t len, auto& out) {
        const auto [end, ec] = std::from_chars(text.data() + at, text.data() + at + len, out);
        return ec == std::errc() && end == text.data() + at + len;
    };
    // Each field must be digits to its full width: in "2024-1a-05" the month stops at the a and is
    // refused. The month range is tested here because it indexes kDays below.
    if (!number(0, 4, y) || !number(5, 2, m) || !number(8, 2, d) || y < 1970 || y > 2037 || m < 1 || m > 12 || d < 1) return false;
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}
} // namespace

CLI::Validator OptionChecks::Day() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            int y = 0;
            unsigned m = 0, d = 0;
            if (!ParseDay(text, y, m, d)) return "must be a day as YYYY-MM-DD from 1970-01-01 to 2037-12-31, not \"" + text + "\"";
            return {};
        },
        "");
}

int64_t OptionChecks::DayStartUtc(const std::string& day) {
    int y = 1970;
    unsigned m = 1, d = 1;
    // The result is not looked at, so the day must have passed Day() first. "1970-01-02" gives 1 *
    // 86400.
    ParseDay(day, y, m, d);
    return DaysFromCivil(y, m, d) * 86400;
}
