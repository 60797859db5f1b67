#pragma once
#include <string>
#include <string_view>
#include <vector>

// Splits one table line into its fields.
class CSVReader {
public:
    // Lines without a double quote are split at every comma; lines with one are scanned for
    // empty, quoted and unquoted fields. "\n" (backslash, n) becomes a line feed in every field.
    static std::vector<std::string> SplitCsvLine(std::string_view line);
};
