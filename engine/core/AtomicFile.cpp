#include "engine/core/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {
std::function<void(const fs::path&)> g_afterWritten;
}

void SetAfterFileWritten(std::function<void(const fs::path&)> hook) { g_afterWritten = std::move(hook); }

bool TryWriteFileAtomic(const fs::path& path, std::string_view bytes, std::string& error) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path;
    tmp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot write " + path.string() + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The data must be on disk before the rename makes it the file.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = "cannot write " + path.string() + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path.string() + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (g_afterWritten) g_afterWritten(path);
    return true;
}

bool WriteFileAtomic(const fs::path& path, std::string_view bytes) {
    if (FrameStats::enabled()) FrameStats::Note("save " + path.filename().string());
    std::string error;
    if (TryWriteFileAtomic(path, bytes, error)) return true;
    Log::Error(error);
    return false;
}

} // namespace engine
