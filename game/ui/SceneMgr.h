#pragma once
#include <map>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/reflect/ReflectDecl.h"
#include "game/core/MonoSingleton.h"
#include "game/ui/ESCENEINDEX.h"

class UITranslateScene;

// Moves the game between its scenes. Between the runner and the home a transition window covers
// the load; every load clears the windows first and hands over no sooner than minTime after it began.
class SceneMgr : public MonoSingleton<SceneMgr> {
public:
    std::map<ESCENEINDEX, std::string> scenePathDic{
        {ESCENEINDEX::START, "Assets/Scenes/Pack/Start"},
        {ESCENEINDEX::BATTLE, "Assets/Scenes/Pack/Battle"},
        {ESCENEINDEX::HOME, "Assets/Scenes/Pack/Home"},
    };
    float minTime = 2;
    engine::Ref<UITranslateScene> transUI;
    bool ishowTrans = false;

    // Raised at each hand-over with the scene now shown.
    engine::Event<ESCENEINDEX> onHandOver;
    // Raised when the transition into the home ends: the home's arrival (EnterHome) sets the home up.
    engine::Event<> onHomeArrival;

    // The scene being loaded or shown: it changes when a load starts.
    ESCENEINDEX curSceneIndex() const { return m_curSceneIndex; }
    bool isLoading() const { return m_loading; }

    void LoadScene(ESCENEINDEX scene);
    engine::Routine AsyncLoadScene(ESCENEINDEX scene);
    void CheckLoadUI(ESCENEINDEX targetScene);
    void LoadFinish();
    void ClearUI();
    std::string SceneAddress(ESCENEINDEX index) const;

    POPTOWN_COMPONENT_DECL(SceneMgr, MonoSingleton<SceneMgr>, minTime)

private:
    ESCENEINDEX m_curSceneIndex = ESCENEINDEX::NONE;
    bool m_loading = false;
};
