#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// Process-wide facts: where data and content live, the frame-rate target, quitting.
class Application {
public:
    // Data folder: the explicit setting, else $POPTOWN_DATA_DIR, else $XDG_DATA_HOME/poptown,
    // else ~/.local/share/poptown.
    static std::filesystem::path persistentDataPath();
    static void SetPersistentDataPath(const std::filesystem::path& path);
    // Whether persistentDataPath() is `native`, without building the path (asked per coin saved).
    static bool IsPersistentDataPath(const std::string& native);

    // Content roots, searched in order (generated build content before the sources).
    static const std::vector<std::filesystem::path>& contentRoots();
    static void SetContentRoots(std::vector<std::filesystem::path> roots);
    // The first root holding the relative path, or empty.
    static std::filesystem::path FindContent(const std::filesystem::path& relative);

    static int targetFrameRate;
    // A run that draws no frames (headless): work done only for what is drawn can be left out.
    static bool isBatchMode;
    static void Quit();
    static bool isQuitting();
    static void ResetForTests();
};

class Screen {
public:
    static ScreenOrientation orientation;
    static bool autorotateToPortrait;
    static bool autorotateToPortraitUpsideDown;
    static bool autorotateToLandscapeLeft;
    static bool autorotateToLandscapeRight;
    static int width;  // pixels of the reference screen
    static int height;
};

} // namespace engine
