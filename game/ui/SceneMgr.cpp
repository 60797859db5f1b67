/*
 * Runs one scene load at a time as a coroutine. LoadScene turns away requests that cannot run,
 * then AsyncLoadScene closes windows, covers the change if both scenes are play scenes, and waits
 * for the load. LoadFinish ends the transition, frees unused assets and tells the listeners last.
 */
#include "game/ui/SceneMgr.h"

#include "engine/reflect/Reflect.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/ui/UITranslateScene.h"
#include "game/ui/UIWindowMgr.h"

namespace {
bool IsPlayScene(ESCENEINDEX s) { return s == ESCENEINDEX::BATTLE || s == ESCENEINDEX::HOME; }
} // namespace

std::string SceneMgr::SceneAddress(ESCENEINDEX index) const {
    auto it = scenePathDic.find(index);
    return it == scenePathDic.end() ? std::string{} : it->second;
}

void SceneMgr::LoadScene(ESCENEINDEX scene) {
    if (scene == m_curSceneIndex) {
        engine::Log::Error("load same scene:" + engine::EnumName(scene));
        return;
    }
    // A second load while one runs would race it for the scene and the windows.
    if (m_loading) {
        engine::Log::Error("load scene while loading:" + engine::EnumName(scene));
        return;
    }
    if (SceneAddress(scene).empty()) {
        engine::Log::Error("no scene address:" + engine::EnumName(scene));
        return;
    }
    StartCoroutine(AsyncLoadScene(scene));
}

engine::Routine SceneMgr::AsyncLoadScene(ESCENEINDEX scene) {
    m_loading = true;
    ClearUI();
    // Needs the scene being left, so it must come before m_curSceneIndex is overwritten below.
    if (IsPlayScene(scene) && IsPlayScene(m_curSceneIndex)) {
        CheckLoadUI(scene);
        ishowTrans = true;
    }
    const float start = engine::Time::realtimeSinceStartup();
    m_curSceneIndex = scene;
    co_await engine::SceneManager::LoadSceneAsync(SceneAddress(scene));
    const float elapsed = engine::Time::realtimeSinceStartup() - start;
    // Waits only for what is left: a load of 0.5 s with minTime 2 waits another 1.5 s.
    if (elapsed < minTime) co_await engine::WaitForSeconds{minTime - elapsed};
    // Cleared before the hand-over, so a listener there may start the next load without being
    // refused.
    m_loading = false;
    LoadFinish();
}

void SceneMgr::CheckLoadUI(ESCENEINDEX targetScene) {
    auto* window = dynamic_cast<UITranslateScene*>(UIWindowMgr::Instance().OpenUI(EWINDOWINDEX::TRANSSCENE));
    transUI = window;
    if (!window) return;
    window->SetCurScene(targetScene);
    // The window has to outlive the scene it was opened in, because LoadFinish still calls it
    // after the load.
    engine::Object::DontDestroyOnLoad(window->gameObject());
}

void SceneMgr::LoadFinish() {
    // Cleared at every hand-over, also when no transition window could be shown: the runner
    // window hides itself while it is set.
    ishowTrans = false;
    if (auto* trans = transUI.get()) trans->OnTransEnd();
    engine::AssetDatabase::UnloadUnusedAssets();
    onHandOver(m_curSceneIndex);
}

// CloseAll spares the bottom window, so that one stays registered until its object is gone.
void SceneMgr::ClearUI() { UIWindowMgr::Instance().CloseAll(true); }

POPTOWN_REFLECT(SceneMgr)
