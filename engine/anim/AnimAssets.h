#pragma once

namespace engine {

// Loaders for AnimationClip, AnimatorController and TimelineAsset (JSON files).
void RegisterAnimAssetLoaders();

} // namespace engine
