#include "game/tables/CSVReader.h"

namespace {
void ReplaceNewlineEscapes(std::string& field) {
    size_t pos = field.find("\\n");
    if (pos == std::string::npos) return;
    std::string out;
    out.reserve(field.size());
    size_t from = 0;
    for (; pos != std::string::npos; pos = field.find("\\n", from)) {
        out.append(field, from, pos - from);
        out.push_back('\n');
        from = pos + 2;
    }
    out.append(field, from, std::string::npos);
    field = std::move(out);
}

bool IsBreak(char c) { return c == ',' || c == '\r' || c == '\n'; }

// The quoted form at `pos` (which holds a quote): one or more tokens, each a non-quote character or a
// pair of quotes, then a closing quote. Backtracks like a greedy regex: the longest token run that is
// followed by a quote wins. Returns false when there is none; else the field and the end past the quote.
bool MatchQuoted(std::string_view s, size_t pos, std::string_view& field, size_t& end) {
    size_t j = pos + 1;
    size_t lastPairStart = std::string_view::npos; // start of the last "" token taken
    while (j < s.size()) {
        if (s[j] != '"') {
            ++j;
        } else if (j + 1 < s.size() && s[j + 1] == '"') {
            lastPairStart = j;
            j += 2;
        } else {
            break;
        }
    }
    size_t close;
    if (j < s.size()) {
        close = j; // a lone quote closes the field
    } else if (lastPairStart != std::string_view::npos) {
        close = lastPairStart; // give the last pair back: its first quote closes the field
    } else {
        return false;
    }
    if (close == pos + 1) return false; // at least one token
    field = s.substr(pos + 1, close - pos - 1);
    end = close + 1;
    return true;
}
} // namespace

std::vector<std::string> CSVReader::SplitCsvLine(std::string_view line) {
    std::vector<std::string> fields;
    if (line.find('"') == std::string_view::npos) {
        size_t from = 0;
        while (true) {
            size_t comma = line.find(',', from);
            fields.emplace_back(line.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
            ReplaceNewlineEscapes(fields.back());
            if (comma == std::string_view::npos) break;
            from = comma + 1;
        }
        return fields;
    }

    size_t pos = 0;
    while (pos < line.size()) {
        const char c = line[pos];
        if (IsBreak(c)) {
            // Empty field; it takes the comma, or (before a line break) matches nothing and the scan moves on.
            fields.emplace_back();
            ++pos;
            continue;
        }
        std::string_view field;
        size_t end = pos;
        if (c != '"' || !MatchQuoted(line, pos, field, end)) {
            end = pos;
            while (end < line.size() && !IsBreak(line[end])) ++end;
            field = line.substr(pos, end - pos);
        }
        fields.emplace_back(field);
        ReplaceNewlineEscapes(fields.back());
        if (end < line.size() && line[end] == ',') ++end;
        pos = end;
    }
    if (line.back() == ',') fields.emplace_back();
    return fields;
}
