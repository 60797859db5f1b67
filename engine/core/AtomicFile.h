#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes the whole file through a temporary file in the same folder and a rename, so a crash
// leaves the old file or the new one, never half of one. Creates the folder. False (logged) on failure.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);
// The same without logging or frame notes, for a writer thread: false with `error` set.
bool TryWriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// The same through `spare`, a scratch file kept between calls on the same file system (outside the
// file's folder, so that listings of it do not change): the bytes are written over the spare (made
// when missing) and flushed, then the spare and the file swap names, so that the old content is the
// next spare. A write then makes and deletes no file, which file systems make costly. Where names
// cannot be swapped (no file yet, no support) the spare is renamed into place instead. A crash leaves
// the old file or the new one, as above.
bool TryWriteFileThroughSpare(const std::filesystem::path& path, const std::filesystem::path& spare,
                              std::string_view bytes, std::string& error);

// One file of a batch written through its spare: `ok` and `error` are set by the batch.
struct SpareWrite {
    std::filesystem::path path, spare;
    std::string_view bytes;
    bool ok = false;
    std::string error;
};
// Writes each file as TryWriteFileThroughSpare does, with the same guarantees for each, but has the
// disk start on every spare before waiting for any: a batch waits about once instead of once per file.
void TryWriteFilesThroughSpares(std::vector<SpareWrite>& writes);

// Runs after every successful WriteFileAtomic (the browser build flushes its persistent storage).
void SetAfterFileWritten(std::function<void(const std::filesystem::path&)> hook);

} // namespace engine
