#pragma once
#include <string>

#include "engine/anim/PlayableDirector.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"

#include "game/home/PopcornMachine.h"

// The arrival cut-scene: the worn skin with a full popcorn pile on a timeline; its end starts the
// popcorn machine's conversion.
class EnterHomeReaction : public engine::Behaviour {
public:
    static constexpr const char* machineName = "PopcornMachine";
    static constexpr const char* fullPilePath = "Assets/PackResources/Prefab/baomihuadui/baomihuadui4.prefab";

    engine::Ref<engine::PlayableDirector> director;
    engine::Ref<engine::GameObject> root;
    engine::Ref<PopcornMachine> popcornMachine;
    engine::Ref<engine::GameObject> skinPre;
    engine::Ref<engine::GameObject> popcornPre;

    void Awake() override;
    void OnDestroy() override;
    void OnTimelineEnd();
    void PlayAudio(const std::string& path);

    POPTOWN_COMPONENT_DECL(EnterHomeReaction, engine::Behaviour, director, root, popcornMachine, OnTimelineEnd, PlayAudio)

private:
    bool ended_ = false;
};
