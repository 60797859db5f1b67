/*
 * Turns the text of one CSV field into a number, a string or a list. The number overloads trim the
 * field, check its form and range, and write out only on success; otherwise they throw
 * CsvLoadError quoting the untrimmed field. The list overloads cut the field at '|' through
 * ForEachPiece and append piece by piece, so a failure midway leaves the earlier pieces in out.
 */
#include "game/tables/CsvField.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <limits>

namespace {
// Byte length of a white-space character at the start of s, or 0.
size_t SpaceAtStart(std::string_view s) {
    if (s.empty()) return 0;
    const auto c = static_cast<unsigned char>(s[0]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
    if (c == 0xC2 && s.size() >= 2 && (static_cast<unsigned char>(s[1]) == 0x85 || static_cast<unsigned char>(s[1]) == 0xA0)) return 2;
    if (s.size() >= 3) {
        const auto c1 = static_cast<unsigned char>(s[1]), c2 = static_cast<unsigned char>(s[2]);
        if (c == 0xE1 && c1 == 0x9A && c2 == 0x80) return 3;                            // U+1680
        if (c == 0xE2 && c1 == 0x80 && (c2 <= 0x8A || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF)) return 3; // U+2000..200A, 2028, 2029, 202F
        if (c == 0xE2 && c1 == 0x81 && c2 == 0x9F) return 3;                            // U+205F
        if (c == 0xE3 && c1 == 0x80 && c2 == 0x80) return 3;                            // U+3000
    }
    return 0;
}

// Tries the last one, two and three bytes and accepts a tail only if a single white-space
// character fills it. For U+3000 (E3 80 80) the tails 80 and 80 80 give 0 and the full three bytes
// match, so a letter whose last byte is 80 is never cut apart.
size_t SpaceAtEnd(std::string_view s) {
    for (size_t n = 1; n <= 3 && n <= s.size(); ++n) {
        std::string_view tail = s.substr(s.size() - n);
        if (SpaceAtStart(tail) == n) return n;
    }
    return 0;
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Calls f for each non-empty piece between bars: "1||3|" yields "1" and "3". An empty field yields
// nothing, and the loop ends because from moves to size + 1 after the last piece.
template <class F>
void ForEachPiece(std::string_view field, F&& f) {
    field = CsvField::Trim(field);
    size_t from = 0;
    while (from <= field.size()) {
        size_t bar = field.find('|', from);
        if (bar == std::string_view::npos) bar = field.size();
        if (bar > from) f(field.substr(from, bar - from));
        from = bar + 1;
    }
}
} // namespace

// The result is a view into s, so it lives no longer than the caller's bytes.
std::string_view CsvField::Trim(std::string_view s) {
    while (size_t n = SpaceAtStart(s)) s.remove_prefix(n);
    while (size_t n = SpaceAtEnd(s)) s.remove_suffix(n);
    return s;
}

void CsvField::Read(std::string_view field, int& out) {
    std::string_view t = Trim(field);
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) throw CsvLoadError("Input string " + Quote(field) + " was not in a correct format for an int.");
    // 64 bits leave room for 2147483648 before the sign is applied, so the lowest int,
    // -2147483648, can be read.
    int64_t value = 0;
    for (char c : t) {
        if (c < '0' || c > '9') throw CsvLoadError("Input string " + Quote(field) + " was not in a correct format for an int.");
        value = value * 10 + (c - '0');
        // The range check below is now sure to fail: 99999999999 stops at its tenth digit.
        if (value > int64_t{1} << 32) break; // far outside already; keep from overflowing
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw CsvLoadError("Value " + Quote(field) + " was either too large or too small for an int.");
    out = static_cast<int>(value);
}

void CsvField::Read(std::string_view field, float& out) {
    // [sign] digits with group separators [. digits] [e [sign] digits], at least one mantissa digit.
    const std::string_view t = Trim(field);
    std::string clean;
    clean.reserve(t.size());
    size_t i = 0;
    const auto bad = [&] { return CsvLoadError("Input string " + Quote(field) + " was not in a correct format for a float."); };
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        // A leading plus is dropped because std::from_chars accepts only a minus sign there.
        if (t[i] == '-') clean.push_back('-');
        ++i;
    }
    bool digits = false;
    for (; i < t.size() && ((t[i] >= '0' && t[i] <= '9') || t[i] == ','); ++i) {
        // Commas are skipped wherever they stand before the decimal point, with no check of group
        // size: "1,234.5" becomes 1234.5.
        if (t[i] == ',') continue;
        clean.push_back(t[i]);
        digits = true;
    }
    if (i < t.size() && t[i] == '.') {
        clean.push_back('.');
        for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
            clean.push_back(t[i]);
            digits = true;
        }
    }
    // One digit on either side of the point is enough: ".5" and "5." pass, "." doesn't.
    if (!digits) throw bad();
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        clean.push_back('e');
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) clean.push_back(t[i++]);
        bool expDigits = false;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
            clean.push_back(t[i]);
            expDigits = true;
        }
        if (!expDigits) throw bad();
    }
    if (i != t.size()) throw bad();
    float value = 0;
#ifdef __EMSCRIPTEN__
    // libc++ 13 has no floating-point from_chars; the text is checked above and the page's locale is "C".
    errno = 0;
    char* stop = nullptr;
    value = std::strtof(clean.c_str(), &stop);
    const char* end = stop;
    const std::errc ec = errno == ERANGE ? std::errc::result_out_of_range : std::errc();
#else
    auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
#endif
    if (ec == std::errc::result_out_of_range) {
        // Too small rounds to zero; too large is an error.
        const double d = std::strtod(clean.c_str(), nullptr);
        if (std::fabs(d) < 1.0) value = 0.0f;
        else throw CsvLoadError("Value " + Quote(field) + " was either too large or too small for a float.");
    } else if (ec != std::errc() || end != clean.data() + clean.size()) {
        throw bad();
    }
    out = value;
}

void CsvField::Read(std::string_view field, std::string& out) { out = std::string(Trim(field)); }

// Each piece must be a whole int. A piece of only spaces isn't skipped like an empty one; it
// throws, as in "1| |3".
void CsvField::Read(std::string_view field, std::vector<int>& out) {
    ForEachPiece(field, [&](std::string_view piece) {
        int v = 0;
        Read(piece, v);
        out.push_back(v);
    });
}

// Here a piece of only spaces adds an empty string, since trimming happens after the cut.
void CsvField::Read(std::string_view field, std::vector<std::string>& out) {
    ForEachPiece(field, [&](std::string_view piece) { out.emplace_back(Trim(piece)); });
}
