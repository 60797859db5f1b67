#include "game/save/SaveWriter.h"

#include <cerrno>
#include <fcntl.h>
#include <algorithm>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <pthread.h>
#include <thread>
#endif

#include "engine/core/AtomicFile.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace fs = std::filesystem;

namespace {
using Files = std::map<std::string, std::string>; // by path text: cheaper to look up than by path

// Whether the file already holds exactly `bytes` (then writing it again would only cost an fsync).
bool SameOnDisk(const fs::path& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) == bytes.size();
    if (same) {
        std::string disk(bytes.size(), '\0');
        size_t got = 0;
        while (got < disk.size()) {
            const ssize_t n = ::read(fd, disk.data() + got, disk.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        same = got == disk.size() && disk == bytes;
    }
    ::close(fd);
    return same;
}

// A WriteSoon call waiting to run.
struct Soon {
    std::string key;
    std::vector<std::string> paths;
    std::function<void()> save;
};

struct State {
    Files frame; // saved during the current frame (main thread only)
    std::vector<Soon> soon; // waiting WriteSoon calls, oldest first (main thread only)
    bool runningSoon = false; // the frame's end or a flush runs them: their writes join the frame's files
    bool hooked = false; // the current runtime's frame end hands the frame's files over
    bool deferring = true;
    bool queueOutsideFrames = false;
    bool loadSeen = false; // a frame of a scene load ended: the load's last frame waits for the disk
    uint64_t written = 0;
    uint64_t unchanged = 0;
#ifndef __EMSCRIPTEN__
    std::mutex m; // guards everything below
    std::condition_variable wake; // the writer has work or must stop
    std::condition_variable idle; // nothing queued or being written
    Files queued;  // handed over, waiting for the writer (a newer content replaces an older one)
    Files writing; // being written now; read-only while the writer works on it
    std::vector<std::string> errors; // the writer's failures, logged by the main thread
    std::thread* thread = nullptr;   // left alone in a forked child, where it does not exist
    std::vector<std::thread*> parents; // a forked child's copies of its parents' writers: kept, never used
    bool stop = false;
    bool sleeping = false; // the writer waits for files with no time set: a new batch must wake it
    bool urgent = false;   // a scene load's files: written at once, without the gathering window
    std::chrono::steady_clock::duration window = SaveWriter::kBatchWindow;
    std::chrono::steady_clock::time_point lastBatch{};
    // The batch after which the waiting WriteSoon calls last ran (main thread only).
    std::chrono::steady_clock::time_point soonRanAfter = std::chrono::steady_clock::time_point::min();
    bool exiting = false; // past the exit handler: back to writing on the calling thread
    bool atExitSet = false;
#endif
};
// Never destroyed: a runtime torn down during exit still flushes through it.
State& S() {
    static State* s = new State;
    return *s;
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#define POPTOWN_SAVE_SPARES 1
// Held through each write through a spare (writes never overlap, so it is never waited for in play)
// and by the removal at exit, after which files are written the usual way.
std::mutex g_sparesMutex;
bool g_sparesClosed = false;
// The folders of spares this process made (by process: a forked child has its own).
std::vector<std::pair<pid_t, fs::path>> g_spareRoots;

void RemoveSparesAtExit() {
    std::lock_guard lock(g_sparesMutex);
    g_sparesClosed = true;
    std::error_code ec;
    for (const auto& [pid, root] : g_spareRoots)
        if (pid == ::getpid()) fs::remove_all(root, ec);
}

// A save's spare lives beside the save folders, in a folder of this process
// ("<data>/.spare-<pid>/Save/PlayerInfo.bin"), so that the save folders list only the saves.
fs::path SpareOf(const fs::path& path) {
    const pid_t pid = ::getpid();
    const fs::path folder = path.parent_path();
    fs::path root = folder.parent_path() / (std::string(SaveWriter::kSpareFolderPrefix) + std::to_string(pid));
    if (std::find(g_spareRoots.begin(), g_spareRoots.end(), std::pair{pid, root}) == g_spareRoots.end()) {
        static const bool registered = (std::atexit(RemoveSparesAtExit), true);
        (void)registered;
        g_spareRoots.emplace_back(pid, root);
    }
    return root / folder.filename() / path.filename();
}
#endif

#ifdef POPTOWN_SAVE_SPARES
// Whether `path` has a spare (its folder has a parent for the spares' folder); with the spares' lock held.
bool TakesSpare(const fs::path& path) {
    return !g_sparesClosed && path.has_parent_path() && path.parent_path().has_parent_path();
}
#endif

// Writes one file unless the disk holds it already; counts either way.
bool WriteOne(const fs::path& path, const std::string& bytes, std::string& error, bool& wrote) {
    wrote = false;
    if (SameOnDisk(path, bytes)) return true;
    wrote = true;
#ifdef POPTOWN_SAVE_SPARES
    std::lock_guard lock(g_sparesMutex);
    if (TakesSpare(path)) return engine::TryWriteFileThroughSpare(path, SpareOf(path), bytes, error);
#endif
    return engine::TryWriteFileAtomic(path, bytes, error);
}

// Writes the files whose bytes the disk does not hold already, those with spares as one batch
// (one wait on the disk for all of them); adds to the counts and the errors.
void WriteFiles(const Files& files, std::vector<std::string>& errors, uint64_t& written, uint64_t& unchanged) {
#ifdef POPTOWN_SAVE_SPARES
    std::vector<engine::SpareWrite> batch;
    std::lock_guard lock(g_sparesMutex);
#endif
    for (const auto& [text, bytes] : files) {
        const fs::path path = text;
        if (SameOnDisk(path, bytes)) {
            ++unchanged;
            continue;
        }
        ++written;
#ifdef POPTOWN_SAVE_SPARES
        if (TakesSpare(path)) {
            engine::SpareWrite& w = batch.emplace_back();
            w.spare = SpareOf(path);
            w.path = path;
            w.bytes = bytes;
            continue;
        }
#endif
        std::string error;
        if (!engine::TryWriteFileAtomic(path, bytes, error)) errors.push_back(std::move(error));
    }
#ifdef POPTOWN_SAVE_SPARES
    engine::TryWriteFilesThroughSpares(batch);
    for (auto& w : batch)
        if (!w.ok) errors.push_back(std::move(w.error));
#endif
}

// Lives in the frame-end handler: when the runtime goes (a restart, quitting), the handler goes
// and the next write hooks the new runtime; anything still waiting is written then.
struct Hook {
    ~Hook() {
        S().hooked = false;
        SaveWriter::Flush();
    }
};

#ifndef __EMSCRIPTEN__
// Writes `files` (taken off the queue by the caller, the only one writing now) and counts them.
void WriteBatch(State* s, const Files& files, std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    std::vector<std::string> errors;
    uint64_t written = 0, unchanged = 0;
    WriteFiles(files, errors, written, unchanged);
    lock.lock();
    s->lastBatch = std::chrono::steady_clock::now();
    s->written += written;
    s->unchanged += unchanged;
    for (auto& e : errors) s->errors.push_back(std::move(e));
}

void Run(State* s) {
    std::unique_lock lock(s->m);
    for (;;) {
        s->sleeping = true;
        s->wake.wait(lock, [s] { return s->stop || !s->queued.empty(); });
        s->sleeping = false;
        if (s->queued.empty()) return;
        // A window after the last batch, gather: saves made meanwhile (coins landing frame after frame)
        // become one write per file, and a crash loses at most about a window of play. A lone save after
        // a quiet window is written at once. Only stopping cuts the window short; a flush writes itself.
        while (!s->stop && !s->urgent && std::chrono::steady_clock::now() < s->lastBatch + s->window)
            s->wake.wait_until(lock, s->lastBatch + s->window);
        if (s->queued.empty()) continue; // a flush took them
        s->writing = std::move(s->queued);
        s->queued.clear();
        s->urgent = false;
        WriteBatch(s, s->writing, lock);
        s->writing.clear();
        s->idle.notify_all();
    }
}

void ReportErrors() {
    std::vector<std::string> errors;
    {
        std::lock_guard lock(S().m);
        errors.swap(S().errors);
    }
    for (const auto& e : errors) engine::Log::Error(e);
}

void StopAtExit() {
    State& s = S();
    SaveWriter::Flush();
    std::unique_lock lock(s.m);
    s.exiting = true;
    if (!s.thread) return;
    s.stop = true;
    s.wake.notify_all();
    lock.unlock();
    s.thread->join();
    delete s.thread;
    s.thread = nullptr;
}

// A fork copies no thread: the parent's files are written first, and the child starts its own writer.
void BeforeFork() {
    SaveWriter::Flush();
    S().m.lock();
}
void AfterForkParent() { S().m.unlock(); }
void AfterForkChild() {
    State& s = S();
    new (&s.m) std::mutex;
    new (&s.wake) std::condition_variable;
    new (&s.idle) std::condition_variable;
    // Not joinable here and not to be destroyed (that would end the process): kept so that nothing leaks.
    if (s.thread) s.parents.push_back(s.thread);
    s.thread = nullptr;
    s.stop = false;
    s.sleeping = false;
}

void StartWriter() {
    State& s = S();
    if (s.thread) return;
    if (!s.atExitSet) {
        s.atExitSet = true;
        std::atexit(StopAtExit);
        ::pthread_atfork(BeforeFork, AfterForkParent, AfterForkChild);
    }
    s.thread = new std::thread(Run, &s);
}
#endif

// Runs the waiting WriteSoon calls that write `path` (all of them for an empty path), each taken off
// the list before it runs, since it reads and writes through the writer itself.
void RunSoon(const std::string& path = {}) {
    State& s = S();
    for (size_t i = 0; i < s.soon.size();) {
        const auto& paths = s.soon[i].paths;
        if (!path.empty() && std::find(paths.begin(), paths.end(), path) == paths.end()) {
            ++i;
            continue;
        }
        std::function<void()> save = std::move(s.soon[i].save);
        s.soon.erase(s.soon.begin() + static_cast<std::ptrdiff_t>(i));
        save();
        i = 0; // the list may have changed while it ran
    }
}

// Whether the waiting WriteSoon calls run at this frame's end: once per batch of the writer, half a
// gathering after the last one, so that they join the next batch (a lone save: at once) and a file
// saved call after call is never much more than a gathering behind the disk.
bool WriterTakesNow() {
#ifndef __EMSCRIPTEN__
    State& s = S();
    std::lock_guard lock(s.m);
    if (s.exiting) return true;
    const bool newBatch = s.lastBatch != s.soonRanAfter || (s.queued.empty() && s.writing.empty());
    if (!newBatch || std::chrono::steady_clock::now() < s.lastBatch + s.window / 2) return false;
    s.soonRanAfter = s.lastBatch;
    return true;
#else
    return true;
#endif
}

// The frame's files to disk: queued for the writer, or written here where there is none. A frame end
// runs the waiting WriteSoon calls only when the writer takes files; a flush runs them all, and so
// does a scene load's frame, whose files the writer starts on at once (`urgent`).
void HandOver(bool flushing = false, bool urgent = false) {
    State& s = S();
    if (!s.soon.empty() && (flushing || urgent || WriterTakesNow())) {
        s.runningSoon = true;
        RunSoon();
        s.runningSoon = false;
    }
#ifndef __EMSCRIPTEN__
    ReportErrors();
    if (s.frame.empty()) return;
    bool threaded = false;
    {
        std::lock_guard lock(s.m);
        threaded = !s.exiting;
    }
    if (threaded) {
        StartWriter();
        bool wake = false;
        {
            std::lock_guard lock(s.m);
            for (auto& [path, bytes] : s.frame) s.queued[path] = std::move(bytes);
            wake = s.sleeping || (urgent && !s.urgent); // once per batch: a writer gathering already has its time set
            s.urgent = s.urgent || urgent;
        }
        s.frame.clear();
        if (wake) s.wake.notify_one();
        return;
    }
#endif
    Files files = std::move(s.frame);
    s.frame.clear();
    std::vector<std::string> errors;
    WriteFiles(files, errors, s.written, s.unchanged);
    for (const auto& e : errors) engine::Log::Error(e);
}

// Whether saves wait for the frame's end; hooks the frame end of the current runtime then.
bool Deferring() {
    State& s = S();
    engine::Runtime& runtime = engine::Runtime::Get();
    if (!(runtime.inFrame() || s.queueOutsideFrames) || !s.deferring) return false;
    if (!s.hooked) {
        s.hooked = true;
        runtime.onFrameEnd.Add([hook = std::make_shared<Hook>()] {
            // A scene change writes everything saved before the new scene's first frame: the writer
            // starts on it in the load's frames (the old scene's end overlaps the new one's building)
            // and the load's last frame waits until it is on disk.
            State& s = S();
            if (engine::Runtime::Get().loadingScene()) {
                s.loadSeen = true;
                HandOver(false, true);
            } else if (s.loadSeen) {
                s.loadSeen = false;
                SaveWriter::Flush();
            } else {
                HandOver();
            }
        });
    }
    return true;
}
} // namespace

bool SaveWriter::Write(const fs::path& path, std::string bytes) {
    State& s = S();
    if (!s.soon.empty()) RunSoon(path.native()); // an older content of the file lands first
    if (s.runningSoon || Deferring()) {
        s.frame[path.native()] = std::move(bytes);
#ifndef __EMSCRIPTEN__
        // No frame end to wait for: the writer starts on it now.
        if (!s.runningSoon && !engine::Runtime::Get().inFrame()) HandOver();
#endif
        return true;
    }
    // At once, after anything waiting, so that an older content cannot land after this one.
    s.frame.erase(path.native());
    Flush();
    std::string error;
    bool wrote = false;
    const bool ok = WriteOne(path, bytes, error, wrote);
    if (wrote && engine::FrameStats::enabled()) engine::FrameStats::Note("save " + path.filename().string());
    if (!ok) engine::Log::Error(error);
#ifndef __EMSCRIPTEN__
    std::lock_guard lock(s.m);
#endif
    ++(wrote ? s.written : s.unchanged);
    return ok;
}

void SaveWriter::WriteSoon(const std::string& key, std::vector<fs::path> paths, std::function<void()> save) {
    State& s = S();
    if (!engine::Runtime::Get().inFrame() || !Deferring()) {
        RunSoon(); // none waits outside a frame; any left from one runs first
        save();
        return;
    }
    std::vector<std::string> texts;
    texts.reserve(paths.size());
    for (auto& p : paths) texts.push_back(p.native());
    for (auto& waiting : s.soon)
        if (waiting.key == key && waiting.paths == texts) {
            waiting.save = std::move(save);
            return;
        }
    s.soon.push_back(Soon{key, std::move(texts), std::move(save)});
}

std::optional<std::string> SaveWriter::Pending(const fs::path& path) {
    State& s = S();
    if (!s.soon.empty()) RunSoon(path.native());
    if (auto it = s.frame.find(path.native()); it != s.frame.end()) return it->second;
#ifndef __EMSCRIPTEN__
    std::lock_guard lock(s.m);
    if (auto it = s.queued.find(path.native()); it != s.queued.end()) return it->second;
    if (auto it = s.writing.find(path.native()); it != s.writing.end()) return it->second;
#endif
    return std::nullopt;
}

void SaveWriter::Flush() {
    HandOver(true);
#ifndef __EMSCRIPTEN__
    State& s = S();
    {
        // The caller waits anyway: it writes the queue itself, after a batch the writer is on, and the
        // writer is not woken for it.
        std::unique_lock lock(s.m);
        s.idle.wait(lock, [&s] { return s.writing.empty(); });
        if (!s.queued.empty()) {
            Files files = std::move(s.queued);
            s.queued.clear();
            WriteBatch(&s, files, lock);
        }
    }
    ReportErrors();
#endif
}

size_t SaveWriter::PendingCount() {
    State& s = S();
    size_t n = s.frame.size();
    for (const auto& waiting : s.soon) n += waiting.paths.size();
#ifndef __EMSCRIPTEN__
    std::lock_guard lock(s.m);
    n += s.queued.size() + s.writing.size();
#endif
    return n;
}

uint64_t SaveWriter::flushedFiles() {
#ifndef __EMSCRIPTEN__
    std::lock_guard lock(S().m);
#endif
    return S().written;
}

uint64_t SaveWriter::unchangedFiles() {
#ifndef __EMSCRIPTEN__
    std::lock_guard lock(S().m);
#endif
    return S().unchanged;
}

void SaveWriter::SetBatchWindow(std::chrono::milliseconds window) {
#ifndef __EMSCRIPTEN__
    std::lock_guard lock(S().m);
    S().window = window;
    S().wake.notify_all(); // a writer gathering sets its time again
#else
    (void)window;
#endif
}

void SaveWriter::SetQueueingOutsideFrames(bool on) { S().queueOutsideFrames = on; }

void SaveWriter::SetDeferring(bool on) {
    S().deferring = on;
    if (!on) Flush();
}
