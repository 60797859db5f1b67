#pragma once
#include <filesystem>
#include <vector>

namespace engine {

// Whether anything below the content folders may have changed since it was last asked, from the
// system's change notices, so that a file looked up once need not be asked about at every lookup.
// Where there are no notices (the browser, a folder it cannot watch, a folder reached through a link)
// it watches nothing, and every ask answers that anything may have changed.
class ContentWatch {
public:
    explicit ContentWatch(std::vector<std::filesystem::path> roots);
    ~ContentWatch();
    ContentWatch(const ContentWatch&) = delete;
    ContentWatch& operator=(const ContentWatch&) = delete;

    const std::vector<std::filesystem::path>& roots() const { return roots_; }
    bool watching() const { return fd_ >= 0; }
    // True when a file or folder below the roots may have changed since the last call (or the start).
    // Folders made since are watched from now on.
    bool Changed();

private:
    bool WatchFolders();
    void Stop();

    std::vector<std::filesystem::path> roots_;
    int fd_ = -1;
};

} // namespace engine
