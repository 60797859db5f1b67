/*
 * Holds process-wide settings in plain globals and works out where data and content live. An
 * explicitly set path wins over the environment and the built-in defaults. The data path is worked
 * out anew on each call until one is set, while the content roots are kept once found. Quit only
 * raises a flag for others to poll.
 */
#include "engine/core/Application.h"

#include <cstdlib>

namespace engine {
namespace fs = std::filesystem;
namespace {
fs::path g_dataPath;
std::vector<fs::path> g_contentRoots;
bool g_quit = false;

std::vector<fs::path> DefaultContentRoots() {
    std::vector<fs::path> roots;
    if (const char* env = std::getenv("POPTOWN_CONTENT_DIR"); env && *env) roots.emplace_back(env);
#ifdef POPTOWN_BUILD_CONTENT_DIR
    roots.emplace_back(POPTOWN_BUILD_CONTENT_DIR);
#endif
#ifdef POPTOWN_SOURCE_CONTENT_DIR
    roots.emplace_back(POPTOWN_SOURCE_CONTENT_DIR);
#endif
    return roots;
}
} // namespace

int Application::targetFrameRate = -1;
bool Application::isBatchMode = false;
ScreenOrientation Screen::orientation = ScreenOrientation::Portrait;
bool Screen::autorotateToPortrait = true;
bool Screen::autorotateToPortraitUpsideDown = true;
bool Screen::autorotateToLandscapeLeft = true;
bool Screen::autorotateToLandscapeRight = true;
int Screen::width = 1080;
int Screen::height = 1920;

fs::path Application::persistentDataPath() {
    if (!g_dataPath.empty()) return g_dataPath;
    // Empty variables count as unset. This one is used as it stands, while XDG_DATA_HOME=/x gives
    // /x/poptown; without HOME the result is relative to the working directory.
    if (const char* env = std::getenv("POPTOWN_DATA_DIR"); env && *env) return fs::path(env);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "poptown";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".local" / "share" / "poptown";
}

void Application::SetPersistentDataPath(const fs::path& path) { g_dataPath = path; }

bool Application::IsPersistentDataPath(const std::string& native) {
    // Compares text, so /a/b and /a/b/ differ. A path is built only while none has been set.
    return g_dataPath.empty() ? persistentDataPath().native() == native : g_dataPath.native() == native;
}

const std::vector<fs::path>& Application::contentRoots() {
    // An empty list means not yet worked out, so setting an empty one brings the defaults back.
    if (g_contentRoots.empty()) g_contentRoots = DefaultContentRoots();
    return g_contentRoots;
}

void Application::SetContentRoots(std::vector<fs::path> roots) { g_contentRoots = std::move(roots); }

fs::path Application::FindContent(const fs::path& relative) {
    std::error_code ec;
    for (const auto& root : contentRoots()) {
        fs::path p = root / relative;
        // The error code keeps an unreadable root from throwing; the search just moves on.
        if (fs::is_regular_file(p, ec)) return p;
    }
    return {};
}

void Application::Quit() { g_quit = true; }
bool Application::isQuitting() { return g_quit; }

// Leaves the data path, content roots and screen size as they are.
void Application::ResetForTests() {
    g_quit = false;
    targetFrameRate = -1;
    isBatchMode = false;
    Screen::orientation = ScreenOrientation::Portrait;
    Screen::autorotateToPortrait = Screen::autorotateToPortraitUpsideDown = true;
    Screen::autorotateToLandscapeLeft = Screen::autorotateToLandscapeRight = true;
}

} // namespace engine
