#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"
#include "game/ui/ProgressMask.h"

// Drives a progress fill until it is full, then says so once and starts over. Only it sets its mask's
// fill: between values set (SetValue, ReSet) it rests from Update.
class Progress : public engine::Behaviour {
public:
    bool play = false;
    engine::Ref<ProgressMask> progressMask;
    engine::Event<> onFinish;
    float value = 0;

    void Awake() override;
    void Update() override;

    void SetValue(float num);
    void StartPlay();
    void StopPlay();
    void ReSet();

    POPTOWN_COMPONENT_DECL(Progress, engine::Behaviour, play, progressMask, value, SetValue, StartPlay, StopPlay, ReSet)

private:
    void ShowMask(bool shown);
};
