#pragma once
#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The platform log: stderr, a ring buffer for the debug console, and captures for tests.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Exception(const std::exception& e);
    static void Write(LogLevel level, std::string_view text);

    static void SetEchoToStderr(bool on);
    static bool EchoToStderr();
    // The terminal echo shows `summary` (as information) instead of the first line starting with
    // `prefix` and nothing for the later ones; the log itself keeps every line. Empty prefix: no fold.
    static void FoldEcho(std::string prefix, std::string summary);
    // Where echoed lines go (stderr when empty; tests look at them here).
    static void SetEchoSink(std::function<void(std::string_view line)> sink);
    // The newest lines, oldest first (the console's view).
    static std::vector<LogLine> Recent();
    static void ClearRecent();
    static const char* LevelName(LogLevel level);

    static constexpr size_t kRingSize = 2000;
};

// Records every line written while it lives; nested captures all see each line.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;                    // some line equals text
    bool Contains(LogLevel level, std::string_view text) const;
    bool ContainsSubstring(std::string_view part) const;
    size_t Count(LogLevel level) const;
    std::vector<std::string> Texts(LogLevel level) const; // the lines of one level, in order
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
};

} // namespace engine
