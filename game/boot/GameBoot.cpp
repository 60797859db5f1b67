#include "game/boot/GameBoot.h"

#include "engine/app/EngineRegistration.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderPipeline.h"
#include "game/boot/GameEntry.h"
#include "game/boot/RegisterGameComponents.h"
#include "game/save/SaveWriter.h"

void GameBoot::Register() {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    engine::RegisterEngineAssetLoaders();
}

bool GameBoot::Boot() {
    Register();
    engine::ForwardRendererData::Current().Load(rendererFeatures);
    // A first start writes every save file and each start refreshes the last good copies: the writer
    // does it while the first frame is made.
    SaveWriter::SetQueueingOutsideFrames(true);
    const bool built = engine::PrefabLoader::BuildScene(entryScene, *engine::SceneManager::GetActiveScene());
    SaveWriter::SetQueueingOutsideFrames(false);
    if (!built) {
        engine::Log::Error("cannot build the entry scene");
        return false;
    }
    // The entry behaviour found no tables or no place to save: it has said why and stopped the game.
    return GameEntry::bootFailure.empty();
}
