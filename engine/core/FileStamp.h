#pragma once
#include <cstdint>
#include <filesystem>
#include <sys/stat.h>

namespace engine {

// What tells a file's content apart without reading it: a file replaced or rewritten gets another
// inode, size or change time.
struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    int64_t mtimeNs = 0;
    int64_t ctimeNs = 0;
    bool operator==(const FileStamp&) const = default;

    // False when the file cannot be looked at.
    static bool Of(const std::filesystem::path& p, FileStamp& out) {
        struct stat st {};
        if (::stat(p.c_str(), &st) != 0) return false;
        out = From(st);
        return true;
    }
    static FileStamp From(const struct stat& st) {
        return {st.st_dev, st.st_ino, st.st_size, int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec,
                int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec};
    }
};

} // namespace engine
