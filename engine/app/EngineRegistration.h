#pragma once

namespace engine {

// The app layer knows every engine module, so the engine's own types are registered here: the
// modules below never reach sideways to register each other.

// Every engine component type by name; the game adds its own with RegisterGameComponents().
void RegisterEngineComponents();
// The loaders of every engine asset type, and the scene builder for scene addresses.
void RegisterEngineAssetLoaders();

} // namespace engine
