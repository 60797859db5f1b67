/*
 * Small helpers that read a file whole, cut a cell at a separator and test for a number. Failure
 * comes back as nullopt or false, so the caller words the problem.
 */
#pragma once
// What the checker's source files share: small readers of the tables' text.
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace content_check {

inline const char* const kTables = "tables/";

inline std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file gives an empty vector; nullopt is kept for one that cannot be opened.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) out.push_back(part);
    // getline drops an empty last part, so "a|" would look like one field; this makes it two.
    if (!s.empty() && s.back() == sep) out.emplace_back();
    return out;
}

inline bool IsNumber(std::string s) {
    s.erase(0, s.find_first_not_of(" \t"));
    s.erase(s.find_last_not_of(" \t") + 1);
    if (s.empty()) return false;
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up, so "12x" is refused.
    return ec == std::errc() && end == s.data() + s.size();
}

inline std::string Row(int id) { return "row " + std::to_string(id); }

} // namespace content_check
