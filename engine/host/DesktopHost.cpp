/*
 * Turns analytics messages into JSON lines appended to a file, and drives controller rumble
 * through SDL. CallMethod passes the text to AppendAnalytics, which stamps and serialises it, then
 * AppendLine writes it through a descriptor kept together with the path it was opened for. File
 * failures travel up as errno until AppendAnalytics throws them as Host::Error. SDL starts with
 * the first vibration that needs it, and the destructor closes the pad before quitting the
 * subsystem.
 */
#include "engine/host/DesktopHost.h"

#include <SDL.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::string IsoUtc(int64_t utc) {
    const std::time_t t = static_cast<std::time_t>(utc);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// Opens the file for appending; a line cut short by an earlier crash is closed first, so that lines never merge.
int OpenForLines(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // A file that opened but is not a regular one leaves no fitting errno, so one is set for
        // the caller's message.
        errno = EINVAL;
        return -1;
    }
    // Starting from a newline makes an empty file, or a failed read, count as properly ended.
    // Otherwise the last byte decides: a file ending in "}" gets a newline first, one ending in a
    // newline is left alone.
    char last = '\n';
    if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n' && ::write(fd, "\n", 1) != 1) {
        // close may overwrite errno, and the caller reports the write's error.
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

// One write may take only part of the text or be interrupted by a signal, hence the loop: if 60 of
// 100 bytes are taken, the next pass sends the last 40.
bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

DesktopHost::DesktopHost(bool rumble) : rumble_(rumble) {}

DesktopHost::~DesktopHost() {
    CloseAnalytics();
    if (pad_) SDL_GameControllerClose(pad_);
    if (sdlReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::filesystem::path DesktopHost::analyticsFile() { return Application::persistentDataPath() / "analytics.jsonl"; }

std::string DesktopHost::CallMethod(const std::string& method, const std::string& arg0, const std::string& arg1) {
    if (method != kMessageMethod) throw Host::Error("no host method " + method);
    if (arg0 == kAnalyticsFunction) {
        AppendAnalytics(arg1);
    } else {
        Log::Warning("host: unknown request " + arg0);
    }
    return "";
}

void DesktopHost::AppendAnalytics(const std::string& line) {
    const int64_t utc = WallClock::Current().UtcSeconds();
    nlohmann::ordered_json j;
    j["utc"] = utc;
    j["time"] = IsoUtc(utc);
    // "start|3" gives "start"; without a '|' find returns npos and substr takes the whole line.
    j["event"] = line.substr(0, line.find('|'));
    j["line"] = line;
    // Replace bad UTF-8 rather than fail: the line is kept whatever it holds.
    const std::string text = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    const auto path = analyticsFile();
    if (!AppendLine(path, text)) throw Host::Error("cannot append to " + path.string() + ": " + std::strerror(errno));
}

// The file stays open between lines (a line is one write on an O_APPEND descriptor, as before); it is
// opened again when the data folder changes, when the file was removed or replaced, or after a failed write.
bool DesktopHost::AppendLine(const std::filesystem::path& path, const std::string& text) {
    if (analyticsFd_ >= 0) {
        struct stat st {};
        // A deleted file can still be written through its open descriptor, so a link count of zero
        // is what shows that new lines would be lost.
        if (path != analyticsPath_ || ::fstat(analyticsFd_, &st) != 0 || st.st_nlink == 0) CloseAnalytics();
    }
    if (analyticsFd_ < 0) {
        analyticsFd_ = OpenForLines(path);
        if (analyticsFd_ < 0) return false;
        analyticsPath_ = path;
    }
    if (WriteAll(analyticsFd_, text)) return true;
    const int err = errno;
    CloseAnalytics();
    errno = err;
    return false;
}

void DesktopHost::CloseAnalytics() {
    if (analyticsFd_ >= 0) ::close(analyticsFd_);
    analyticsFd_ = -1;
    analyticsPath_.clear();
}

bool DesktopHost::FindGamepad() {
    if (!sdlReady_) {
        // A failed start is remembered, so later requests return here without trying or logging
        // again.
        if (sdlFailed_) return false;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            sdlFailed_ = true;
            Log::Info(std::string("host: no gamepad rumble: ") + SDL_GetError());
            return false;
        }
        sdlReady_ = true;
    }
    SDL_GameControllerUpdate(); // notices pads plugged in or out
    if (pad_ && !SDL_GameControllerGetAttached(pad_)) {
        SDL_GameControllerClose(pad_);
        pad_ = nullptr;
    }
    for (int i = 0; !pad_ && i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) pad_ = SDL_GameControllerOpen(i);
    return pad_ != nullptr;
}

void DesktopHost::Vibrate(int64_t milliseconds) {
    if (!rumble_ || milliseconds <= 0 || !FindGamepad()) return;
    // Capped before narrowing: 12000 becomes 10000, and a value beyond 32 bits cannot wrap round
    // to an arbitrary duration.
    const auto ms = static_cast<Uint32>(std::min<int64_t>(milliseconds, 10000));
    SDL_GameControllerRumble(pad_, 0x8000, 0xC000, ms);
}

} // namespace engine
