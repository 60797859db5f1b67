#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

// Writes save files without stalling the frame: a file written during a frame is kept in memory
// (the last content wins) and written once, atomically, when the frame ends; reads see the kept
// content. Outside a frame (start-up, tools, tests) files are written at once. A process killed
// mid-frame loses only that frame's changes; every file on disk is always whole.
class SaveWriter {
public:
    // Queues or writes `bytes` as the file at `path`; false when a write at once failed.
    static bool Write(const std::filesystem::path& path, std::string bytes);
    // The content waiting to be written for `path`, if any.
    static std::optional<std::string> Pending(const std::filesystem::path& path);
    // Writes every waiting file now (the frame's end; also at a scene change or quit).
    static void Flush();
    static size_t PendingCount();
    // Files written by Flush since the start (for measurements).
    static uint64_t flushedFiles();
    // Off: every write goes to disk at once, also inside a frame (to measure the difference).
    static void SetDeferring(bool on);
};
