#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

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

// Runs after every successful WriteFileAtomic (the browser build flushes its persistent storage).
void SetAfterFileWritten(std::function<void(const std::filesystem::path&)> hook);

} // namespace engine
