#include "game/ui/SceneMgr.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

std::string SceneMgr::SceneAddress(ESCENEINDEX index) {
    switch (index) {
    case ESCENEINDEX::START: return "Assets/Scenes/Pack/Start";
    case ESCENEINDEX::BATTLE: return "Assets/Scenes/Pack/Battle";
    case ESCENEINDEX::HOME: return "Assets/Scenes/Pack/Home";
    }
    return {};
}

void SceneMgr::LoadScene(ESCENEINDEX index) {
    m_curSceneIndex = index;
    engine::SceneManager::LoadSceneAsync(SceneAddress(index));
}
