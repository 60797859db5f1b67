/*
 * Brings the game up in two phases. Awake puts the service components on its own object, loads the
 * tables, checks the data folder and initialises the singletons; Start then applies the stored
 * preferences and launches the coroutine that takes the game state to the battle scene. The phases
 * share bootFailure: a failed check in Awake sets it and returns, and Start does nothing while it
 * is set.
 */
#include "game/boot/GameEntry.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/assets/ResourceMgr.h"
#include "game/boot/GameStateMgr.h"
#include "game/home/BuildingSystem.h"
#include "game/player/PlayerSystem.h"
#include "game/home/SkinSystem.h"
#include "game/save/FileUtils.h"
#include "game/save/PlayerData.h"
#include "game/services/AudioMgr.h"
#include "game/services/MonoFuncMgr.h"
#include "game/services/SDKMgr.h"
#include "game/tables/CsvManager.h"
#include "game/ui/CameraMgr.h"
#include "game/ui/SceneMgr.h"
#include "game/ui/UIWindowMgr.h"

using engine::GameObject;
using engine::PlayerPrefs;

void GameEntry::Awake() {
    if (ShowLogTool) {
        if (createLogTool)
            createLogTool();
        else
            engine::Log::Warning("GameEntry: no debug console on this platform");
    }
    GameObject* go = gameObject();
    go->AddComponent<CameraMgr>();
    go->AddComponent<SceneMgr>();
    go->AddComponent<AudioMgr>();
    go->AddComponent<MonoFuncMgr>();
    engine::Object::DontDestroyOnLoad(go);
    // The field is static, so a reason left by an earlier boot in the same process has to go
    // before the checks below.
    bootFailure.clear();
    CsvManager::PreloadAssets();
    // Without its tables or a place to save, a game would start unplayable or lose every step made.
    if (!CsvManager::MissingCSVs.empty()) {
        Fail(CsvManager::MissingReason + " (" + std::to_string(CsvManager::MissingCSVs.size()) + " of " +
             std::to_string(CsvManager::CSV_COUNT) + " tables missing); the game cannot start");
        return;
    }
    // A value is the reason the folder cannot be used. The check stands before the window and the
    // Init calls, so none of them runs after a failure.
    if (auto why = FileUtils::CheckDataFolder()) {
        Fail(*why + "; the game cannot start");
        return;
    }
    FileUtils::RemoveLeftoverTempFiles();
    UIWindowMgr::Instance().OpenUI(static_cast<int>(EWINDOWINDEX::LOADING), EWINDOWOPENMODE::NORMAL);
    GameStateMgr::Instance().Init();
    PlayerData::Instance().Init();
    SkinSystem::Instance().Init();
    BuildingSystem::Instance().Init();
    ResourceMgr::Instance().InitializeAsync();
}

// Does not leave the caller: Awake has to return by itself after calling it, and the stored reason
// is what holds Start back.
void GameEntry::Fail(const std::string& why) {
    bootFailure = why;
    engine::Log::Error(why);
    engine::Application::Quit();
}

void GameEntry::Start() {
    if (!bootFailure.empty()) return;
    SetConfig();
    InitGame();
}

void GameEntry::SetConfig() {
    // A switch that was never stored counts as on, so a first start has vibration, music and
    // sound. saveBattery below is the other way round: without a stored value it is off.
    auto on = [](const char* key) { return !PlayerPrefs::HasKey(key) || PlayerPrefs::GetInt(key) != 0; };
    auto& player = PlayerSystem::Instance();
    player.canVibra = on("canVibra");
    player.canMusic = on("canMusic");
    player.canSound = on("canSound");
    player.saveBattery = PlayerPrefs::HasKey(PlayerSystem::saveBatteryKey) && PlayerPrefs::GetInt(PlayerSystem::saveBatteryKey) != 0;
    player.ApplyFrameRate();
    if (auto* audio = AudioMgr::Instance.get()) {
        audio->SetFxVolume(player.canSound ? 100 : 0);
        audio->SetMusicVolume(player.canMusic ? 100 : 0);
    }
}

void GameEntry::InitGame() {
    SDKMgr::Instance().Init();
    StartCoroutine(StartGameIE());
}

engine::Routine GameEntry::StartGameIE() {
    const float t0 = engine::Time::realtimeSinceStartup();
    auto& states = GameStateMgr::Instance();
    states.OnEnterGame();
    co_await engine::WaitForSeconds{0.5f};
    co_await states.CheckDownload();
    co_await engine::WaitForSeconds{0.5f};
    states.OnInitFinish();
    const float passed = engine::Time::realtimeSinceStartup() - t0;
    // Pads the sequence to about two seconds: with 1.3 s passed it waits another 0.7 s, and with 2
    // s or more it goes straight on.
    if (passed < 2.0f) co_await engine::WaitForSeconds{2.0f - passed};
    states.StartGame();
}

void GameEntry::InitCSV() { CsvManager::PreloadAssets(); }
