/*
 * Copies table bytes into text_ as valid UTF-8, then hands out one line per call. The lines are
 * views into text_, so they must not outlive the reader.
 */
#include "game/tables/CsvTextReader.h"

namespace {
// Length of the well-formed UTF-8 sequence at s[i], or 0.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return 1;
    size_t n;
    // lo and hi narrow only the second byte. They refuse overlong forms (E0 80 80), surrogates and
    // values above U+10FFFF (F4 90 80 80).
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) n = 2;
    else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F; // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return 0;
    }
    return n;
}

// Malformed bytes become U+FFFD, as a UTF-8 decoder would show them.
std::string Sanitize(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const size_t n = Utf8SequenceLength(s, i);
        if (n == 0) break;
        i += n;
    }
    if (i == s.size()) return std::string(s);
    std::string out(s.substr(0, i));
    while (i < s.size()) {
        const size_t n = Utf8SequenceLength(s, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Moves on by one byte only, so a good character after a bad byte survives: C3 41
            // becomes U+FFFD and "A".
            ++i;
        } else {
            out.append(s, i, n);
            i += n;
        }
    }
    return out;
}
} // namespace

CsvTextReader::CsvTextReader(std::span<const uint8_t> bytes) {
    std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (raw.starts_with("\xEF\xBB\xBF")) raw.remove_prefix(3);
    text_ = Sanitize(raw);
}

bool CsvTextReader::ReadLine(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    const size_t end = text_.find_first_of("\r\n", pos_);
    if (end == std::string::npos) {
        line = std::string_view(text_).substr(pos_);
        pos_ = text_.size();
        return true;
    }
    line = std::string_view(text_).substr(pos_, end - pos_);
    pos_ = end + 1;
    // Takes CR LF as one break; otherwise an empty line would follow each row. "a\r\nb\n" gives
    // "a", "b", then false.
    if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    return true;
}
