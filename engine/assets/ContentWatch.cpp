#include "engine/assets/ContentWatch.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>
#define POPTOWN_CONTENT_NOTICES 1
#endif

namespace engine {
namespace fs = std::filesystem;

#ifdef POPTOWN_CONTENT_NOTICES
namespace {
// Everything that can change what a lookup finds: a file written, touched, made, removed or moved,
// and a watched folder itself removed or moved.
constexpr uint32_t kNotices = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                              IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
} // namespace

ContentWatch::ContentWatch(std::vector<fs::path> roots) : roots_(std::move(roots)) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0 && !WatchFolders()) Stop();
}

ContentWatch::~ContentWatch() { Stop(); }

void ContentWatch::Stop() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool ContentWatch::WatchFolders() {
    // A root that is missing could appear later with no notice: nothing is watched then.
    std::error_code ec;
    for (const auto& root : roots_) {
        if (!fs::is_directory(root, ec) || inotify_add_watch(fd_, root.c_str(), kNotices) < 0) return false;
        fs::recursive_directory_iterator it(root, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            const fs::file_status s = it->symlink_status(ec);
            if (ec) return false;
            // A folder behind a link may be changed through its own path, out of the watch's sight.
            std::error_code linkEc;
            if (fs::is_symlink(s) && fs::is_directory(it->path(), linkEc)) return false;
            if (fs::is_directory(s) && inotify_add_watch(fd_, it->path().c_str(), kNotices) < 0) return false;
        }
        if (ec) return false;
    }
    return true;
}

bool ContentWatch::Changed() {
    if (fd_ < 0) return true;
    alignas(inotify_event) char buffer[4096];
    bool changed = false;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            changed = true; // which file does not matter: any notice forgets every lookup
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) break;
        Stop(); // the notices can no longer be read
        return true;
    }
    if (changed && !WatchFolders()) Stop();
    return changed;
}
#else
ContentWatch::ContentWatch(std::vector<fs::path> roots) : roots_(std::move(roots)) {}
ContentWatch::~ContentWatch() = default;
void ContentWatch::Stop() {}
bool ContentWatch::WatchFolders() { return false; }
bool ContentWatch::Changed() { return true; }
#endif

} // namespace engine
