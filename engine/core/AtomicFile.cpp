#include "engine/core/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <string>
#include <sys/stat.h>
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

namespace {
// Writes all of `bytes` from the start of `fd`; false with errno set.
bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}
} // namespace

bool TryWriteFileThroughSpare(const fs::path& path, const fs::path& spare, std::string_view bytes, std::string& error) {
    std::vector<SpareWrite> one(1);
    one[0].path = path;
    one[0].spare = spare;
    one[0].bytes = bytes;
    TryWriteFilesThroughSpares(one);
    error = std::move(one[0].error);
    return one[0].ok;
}

void TryWriteFilesThroughSpares(std::vector<SpareWrite>& writes) {
    // First every spare gets its bytes and its write-back started, so that the disk works on all of
    // them at once; then each is flushed (mostly done by then) and swapped in.
    std::vector<int> fds(writes.size(), -1);
    for (size_t i = 0; i < writes.size(); ++i) {
        SpareWrite& w = writes[i];
        // Only a plain file (or none yet) is swapped; anything else takes the usual way and its errors.
        struct stat st {};
        if (::lstat(w.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            w.ok = TryWriteFileAtomic(w.path, w.bytes, w.error);
            continue;
        }
        int fd = ::open(w.spare.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0 && errno == ENOENT) {
            std::error_code ec;
            fs::create_directories(w.spare.parent_path(), ec);
            fd = ::open(w.spare.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        }
        if (fd < 0) { // no room for a spare: the usual way
            w.ok = TryWriteFileAtomic(w.path, w.bytes, w.error);
            continue;
        }
        if (!WriteAll(fd, w.bytes) || ::ftruncate(fd, static_cast<off_t>(w.bytes.size())) != 0) {
            w.error = "cannot write " + w.path.string() + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(w.spare.c_str());
            continue;
        }
#if defined(SYNC_FILE_RANGE_WRITE) && !defined(__EMSCRIPTEN__)
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); // only a head start: the fsync below decides
#endif
        fds[i] = fd;
    }
    for (size_t i = 0; i < writes.size(); ++i) {
        if (fds[i] < 0) continue;
        SpareWrite& w = writes[i];
        // The data must be on disk before the swap makes it the file.
        const bool synced = ::fsync(fds[i]) == 0;
        if (::close(fds[i]) != 0 || !synced) {
            w.error = "cannot write " + w.path.string() + ": " + std::strerror(errno);
            ::unlink(w.spare.c_str());
            continue;
        }
#if defined(RENAME_EXCHANGE) && !defined(__EMSCRIPTEN__)
        if (::renameat2(AT_FDCWD, w.spare.c_str(), AT_FDCWD, w.path.c_str(), RENAME_EXCHANGE) == 0) {
            if (g_afterWritten) g_afterWritten(w.path);
            w.ok = true;
            continue;
        }
#endif
        std::error_code ec;
        if (w.path.has_parent_path()) fs::create_directories(w.path.parent_path(), ec);
        if (::rename(w.spare.c_str(), w.path.c_str()) != 0) {
            ::unlink(w.spare.c_str());
            w.ok = TryWriteFileAtomic(w.path, w.bytes, w.error); // another file system, say
            continue;
        }
        if (g_afterWritten) g_afterWritten(w.path);
        w.ok = true;
    }
}

bool WriteFileAtomic(const fs::path& path, std::string_view bytes) {
    if (FrameStats::enabled()) FrameStats::Note("save " + path.filename().string());
    std::string error;
    if (TryWriteFileAtomic(path, bytes, error)) return true;
    Log::Error(error);
    return false;
}

} // namespace engine
