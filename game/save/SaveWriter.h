#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Writes save files without stalling the frame. A file saved during a frame is kept in memory
// (the last content wins); at the frame's end the frame's files go to a writer thread, which
// writes each one atomically, skips a file whose bytes are already on disk, and folds a newer
// content of a file into the one still waiting. After a batch it gathers for a window of wall time
// (a second), so a burst of saves (coins landing frame after frame) costs one write per file and a
// crash loses at most about that much play; a lone save after a quiet window is written at once.
// Reads see the newest content. Outside a frame (tools, tests) a file is written at once, after
// anything waiting; the boot queues its saves instead. A scene change has everything saved on disk
// before the new scene's first frame (the writer starts at once and the load's last frame waits for
// it); quitting writes everything waiting before it goes on. Every file on disk is always whole; a process killed before the writer
// got to a file keeps that file's previous content. Without threads (the browser) the frame's end
// writes the files itself.
class SaveWriter {
public:
    // Queues or writes `bytes` as the file at `path`; false when a write at once failed.
    static bool Write(const std::filesystem::path& path, std::string bytes);
    // Runs `save`, which writes the files at `paths` through Write, later instead of now: before anything
    // reads or writes one of those files, at a flush, and at the end of a frame where the writer takes
    // files (so during a burst once per gathering, not once per call). A newer `save` under the same
    // `key` replaces the waiting one: it must write the whole newest state. Outside a frame it runs at once.
    static void WriteSoon(const std::string& key, std::vector<std::filesystem::path> paths, std::function<void()> save);
    // The content saved for `path` and not yet on disk, if any.
    static std::optional<std::string> Pending(const std::filesystem::path& path);
    // Writes every waiting file and returns once they are on disk (scene change, quit, tools).
    static void Flush();
    // Files saved and not yet on disk (this frame's, the writer's and those of waiting WriteSoon calls).
    static size_t PendingCount();
    // Files written to disk, and files skipped because the disk held the same bytes, since the
    // start (for measurements).
    static uint64_t flushedFiles();
    static uint64_t unchangedFiles();
    // How long the writer gathers after a batch: kBatchWindow unless set (tests shorten or stretch it).
    static constexpr std::chrono::milliseconds kBatchWindow{1000};
    static void SetBatchWindow(std::chrono::milliseconds window);
    // Each file is written through a spare kept in "<data>/<prefix><pid>/" (see TryWriteFileThroughSpare),
    // removed at exit; the next start removes those of processes that are gone.
    static constexpr std::string_view kSpareFolderPrefix = ".spare-";
    // Off: every write goes to disk at once, also inside a frame (to measure the difference).
    static void SetDeferring(bool on);
    // On: a save outside a frame is handed to the writer as a frame's saves are, instead of being
    // written at once (the boot's saves, so the first frame does not wait for their fsyncs). The
    // same guarantees hold: reads see it, quitting writes it, each file lands whole.
    static void SetQueueingOutsideFrames(bool on);
};
