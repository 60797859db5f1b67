#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"
#include "game/core/MonoSingleton.h"
#include "game/arrival/EnterHomeReaction.h"
#include "game/home/CameraFollow.h"
#include "game/runner/character/Control.h"

// The home's arrival: once the transition into the home ends it opens the home window, creates
// the character's controller, starts the music and ends the arrival scene.
class EnterHome : public MonoSingleton<EnterHome> {
public:
    static constexpr const char* controllerPath = "Assets/PackResources/Prefab/Player/Controller.prefab";
    static constexpr const char* homeMusic = "Assets/PackResources/Audio/carefree_loop.ogg";

    engine::Ref<Control> controller;
    engine::Ref<EnterHomeReaction> homeReact;

    // Bound to the home scene: it registers without surviving the scene, and starts when the
    // transition into the home ends.
    void Awake() override;
    void OnDestroy() override;
    void ActiveEnter();

    POPTOWN_COMPONENT_DECL(EnterHome, MonoSingleton<EnterHome>, homeReact, ActiveEnter)

private:
    uint64_t arrivalToken_ = 0;
};
