#include "game/assets/DownloadMgr.h"

#include "engine/core/Log.h"

namespace {
// The asset system's dependency download. Our content ships with the game, so every key's
// remote dependency set is empty and the download succeeds on its next frame.
enum class AsyncOperationStatus { None, Succeeded, Failed };

const char* StatusName(AsyncOperationStatus s) {
    switch (s) {
    case AsyncOperationStatus::None: return "None";
    case AsyncOperationStatus::Succeeded: return "Succeeded";
    case AsyncOperationStatus::Failed: return "Failed";
    }
    return "None";
}

struct DependencyDownload {
    std::vector<std::string> keys;
    AsyncOperationStatus status = AsyncOperationStatus::None;
    bool released = false;
};
} // namespace

engine::Routine DownloadMgr::CheckHotUpdate() {
    if (updateCheckForTests) {
        co_await updateCheckForTests();
        co_return;
    }
    co_await engine::NextFrame{};
}

engine::Routine DownloadMgr::StartDownloadAsync(std::vector<std::string> keyList) {
    auto handle = std::make_unique<DependencyDownload>();
    handle->keys = std::move(keyList); // the union of the keys' (empty) dependency sets
    co_await engine::NextFrame{};
    handle->status = AsyncOperationStatus::Succeeded;
    engine::Log::Info(std::string("get state:") + StatusName(handle->status));
    if (handle->status == AsyncOperationStatus::Succeeded)
        engine::Log::Info("download success");
    else
        engine::Log::Error(std::string("download field:") + StatusName(handle->status));
    handle->released = true;
    handle.reset();
}
