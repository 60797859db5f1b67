#pragma once
// The game's content and component types over a headless clock, with a sleeping parent to build
// under, for the benchmarks that build objects from the game's own templates.
#include "engine/app/EngineRegistration.h"
#include "engine/app/Platform.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Singleton.h"
#include "game/boot/GameBoot.h"

class ContentWorld {
public:
    engine::HeadlessPlatform platform;
    engine::GameObject* shelf = nullptr;

    ContentWorld() {
        engine::Log::SetEchoToStderr(false);
        engine::Singletons::ResetAllForTests();
        engine::AssetDatabase::ResetForTests();
        engine::RegisterEngineAssetLoaders();
        engine::Runtime::Reset(&platform.clock());
        engine::Application::SetContentRoots({});
        GameBoot::Register();
        shelf = engine::GameObject::Create("Shelf");
        shelf->SetActive(false);
    }
    ~ContentWorld() {
        engine::Runtime::Reset(nullptr);
        engine::Singletons::ResetAllForTests();
        engine::AssetDatabase::ResetForTests();
    }
    ContentWorld(const ContentWorld&) = delete;
    ContentWorld& operator=(const ContentWorld&) = delete;
};
