#include "game/boot/GameBoot.h"

#include "engine/app/EngineRegistration.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderPipeline.h"
#include "game/boot/GameEntry.h"
#include "game/boot/RegisterGameComponents.h"

void GameBoot::Register() {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    engine::RegisterEngineAssetLoaders();
}

bool GameBoot::Boot() {
    Register();
    engine::ForwardRendererData::Current().Load(rendererFeatures);
    if (!engine::PrefabLoader::BuildScene(entryScene, *engine::SceneManager::GetActiveScene())) {
        engine::Log::Error("cannot build the entry scene");
        return false;
    }
    // The entry behaviour found no tables or no place to save: it has said why and stopped the game.
    return GameEntry::bootFailure.empty();
}
