#pragma once
#include <string>

#include "engine/reflect/Reflect.h"
#include "game/core/MonoSingleton.h"
#include "game/ui/ESCENEINDEX.h"

// Stand-in until the scene manager with its transitions lands: loads the scene by address.
class SceneMgr : public MonoSingleton<SceneMgr> {
public:
    ESCENEINDEX curSceneIndex() const { return m_curSceneIndex; }
    void LoadScene(ESCENEINDEX index);
    static std::string SceneAddress(ESCENEINDEX index);

    POPTOWN_COMPONENT(SceneMgr, MonoSingleton<SceneMgr>)

private:
    ESCENEINDEX m_curSceneIndex = ESCENEINDEX::START;
};
