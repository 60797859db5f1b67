/*
 * Sends each log message to up to three places: an echo on stderr or a sink, a bounded ring of
 * recent lines, and every live LogCapture. The level helpers all go through Write, which works on
 * one shared state. Switching the echo off or folding it affects only what is echoed, so the ring
 * and the captures still get every line in full.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
struct LogState {
    bool echo = true;
    std::string foldPrefix, foldSummary;
    bool folded = false;
    std::function<void(std::string_view)> sink;
    std::deque<LogLine> ring;
    std::vector<LogCapture*> captures;
};
LogState& State() {
    static LogState s;
    return s;
}
} // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

namespace {
void EchoLine(LogLevel level, std::string_view text) {
    auto& s = State();
    // A sink replaces stderr and gets the line without a trailing newline.
    if (s.sink) {
        s.sink(std::string("[") + Log::LevelName(level) + "] " + std::string(text));
        return;
    }
    // The precision bounds the print, because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", Log::LevelName(level), static_cast<int>(text.size()), text.data());
}
} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    if (s.echo) {
        // An empty prefix turns folding off; without that test it would match every text. The
        // first matching line echoes the summary at info level, and later ones echo nothing.
        if (!s.foldPrefix.empty() && text.substr(0, s.foldPrefix.size()) == s.foldPrefix) {
            if (!s.folded) EchoLine(LogLevel::Info, s.foldSummary);
            s.folded = true;
        } else {
            EchoLine(level, text);
        }
    }
    s.ring.push_back({level, std::string(text)});
    // One line is added per call, so dropping one is enough to stay within kRingSize.
    if (s.ring.size() > kRingSize) s.ring.pop_front();
    for (auto* c : s.captures) c->lines_.push_back({level, std::string(text)});
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::Exception(const std::exception& e) { Write(LogLevel::Exception, e.what()); }
void Log::SetEchoToStderr(bool on) { State().echo = on; }
bool Log::EchoToStderr() { return State().echo; }
void Log::FoldEcho(std::string prefix, std::string summary) {
    auto& s = State();
    s.foldPrefix = std::move(prefix);
    s.foldSummary = std::move(summary);
    // Lets the summary appear once more for the new prefix.
    s.folded = false;
}
void Log::SetEchoSink(std::function<void(std::string_view)> sink) { State().sink = std::move(sink); }
std::vector<LogLine> Log::Recent() { return {State().ring.begin(), State().ring.end()}; }
void Log::ClearRecent() { State().ring.clear(); }

// Registers its own address, so the capture sees only lines written during its lifetime and must
// not move in memory while registered.
LogCapture::LogCapture() { State().captures.push_back(this); }
LogCapture::~LogCapture() {
    auto& c = State().captures;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}
// Matches the whole text; ContainsSubstring accepts a part of it.
bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}
bool LogCapture::ContainsSubstring(std::string_view part) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}
size_t LogCapture::Count(LogLevel level) const {
    return static_cast<size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

} // namespace engine
