#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Reads table bytes line by line as UTF-8: a leading byte-order mark is skipped, lines end at LF, CR
// or CR LF, and a line break at the very end does not start another line.
class CsvTextReader {
public:
    explicit CsvTextReader(std::span<const uint8_t> bytes);

    // The next line, or false at the end of the text.
    bool ReadLine(std::string_view& line);

private:
    std::string text_; // the text, with malformed UTF-8 replaced
    size_t pos_ = 0;
};
