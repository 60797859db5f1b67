/*
 * Teaches the asset database to load three kinds of animation asset through one shared template,
 * which reads a file as JSON and leaves the rest to the type's own Parse.
 */
#include "engine/anim/AnimAssets.h"

#include <fstream>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
template <class T>
void RegisterJson() {
    AssetDatabase::RegisterLoader<T>([](const std::string& address, const std::filesystem::path& file) -> std::shared_ptr<T> {
        std::ifstream in(file);
        // Exceptions are off, so bad text, or a file that can't be opened, gives a discarded
        // value.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded()) {
            Log::Error(address + ": not a JSON object");
            return nullptr;
        }
        return T::Parse(j, address);
    });
}
} // namespace

void RegisterAnimAssetLoaders() {
    RegisterJson<AnimationClip>();
    RegisterJson<AnimatorController>();
    RegisterJson<TimelineAsset>();
}

} // namespace engine
