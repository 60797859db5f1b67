#include "game/save/SaveWriter.h"

#include <memory>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {
struct State {
    std::map<std::filesystem::path, std::string> pending;
    bool hooked = false; // the current runtime's frame end flushes
    bool deferring = true;
    uint64_t flushed = 0;
};
State& S() {
    static State s;
    return s;
}
// Lives in the frame-end handler: when the runtime goes (a restart), the handler goes and the
// next write hooks the new runtime; anything still waiting is written then.
struct Hook {
    ~Hook() {
        S().hooked = false;
        SaveWriter::Flush();
    }
};
} // namespace

bool SaveWriter::Write(const std::filesystem::path& path, std::string bytes) {
    engine::Runtime& runtime = engine::Runtime::Get();
    if (!runtime.inFrame() || !S().deferring) {
        S().pending.erase(path);
        return engine::WriteFileAtomic(path, bytes);
    }
    if (!S().hooked) {
        S().hooked = true;
        runtime.onFrameEnd.Add([hook = std::make_shared<Hook>()] { Flush(); });
    }
    S().pending[path] = std::move(bytes);
    return true;
}

std::optional<std::string> SaveWriter::Pending(const std::filesystem::path& path) {
    auto it = S().pending.find(path);
    if (it == S().pending.end()) return std::nullopt;
    return it->second;
}

void SaveWriter::Flush() {
    auto files = std::move(S().pending);
    S().pending.clear();
    for (auto& [path, bytes] : files) {
        if (!engine::WriteFileAtomic(path, bytes)) engine::Log::Error("cannot write save file:" + path.string());
        ++S().flushed;
    }
}

size_t SaveWriter::PendingCount() { return S().pending.size(); }

uint64_t SaveWriter::flushedFiles() { return S().flushed; }

void SaveWriter::SetDeferring(bool on) {
    S().deferring = on;
    if (!on) Flush();
}
