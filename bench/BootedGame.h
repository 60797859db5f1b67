#pragma once
// The game booted from its entry object on a headless platform, with a fresh runtime and asset
// database, as a benchmark's starting point.
#include <filesystem>

#include "engine/app/EngineRegistration.h"
#include "engine/app/Platform.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Singleton.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/boot/GameBoot.h"
#include "game/save/PlayerData.h"

inline void BootGame(engine::HeadlessPlatform& platform, const std::filesystem::path& data, int levelId) {
    engine::Singletons::ResetAllForTests();
    engine::AssetDatabase::ResetForTests();
    engine::RegisterEngineAssetLoaders();
    engine::Application::SetPersistentDataPath(data);
    engine::PlayerPrefs::ResetForTests();
    engine::Runtime::Reset(&platform.clock());
    GameBoot::Register();
    PlayerData::Instance().nMaxLevelID = levelId;
    GameBoot::Boot();
}
