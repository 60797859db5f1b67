#pragma once

// The game's one start-up, shared by the app, the tests and the benchmarks.
class GameBoot {
public:
    static constexpr const char* entryScene = "Assets/Scenes/Pack/Start";
    static constexpr const char* rendererFeatures = "Assets/Settings/ForwardRenderer.json";

    // Every type the content names: the engine's components and asset loaders, the game's components.
    // Repeating it is harmless.
    static void Register();
    // Register, the renderer's features (the settlement's blur; they draw only in a window), and the
    // entry scene, whose entry behaviour starts the game on the first frame. False when the entry scene
    // cannot be built (logged) or the game cannot start (GameEntry::bootFailure says why).
    static bool Boot();
};
