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

// Runs after every successful WriteFileAtomic (the browser build flushes its persistent storage).
void SetAfterFileWritten(std::function<void(const std::filesystem::path&)> hook);

} // namespace engine
