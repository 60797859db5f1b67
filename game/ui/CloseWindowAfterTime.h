#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/ReflectDecl.h"

// Closes window uiID `time` seconds (game time) after its object is created.
class CloseWindowAfterTime : public engine::Behaviour {
public:
    int uiID = 0;
    float time = 0;

    void Awake() override;
    engine::Routine CloseUI();

    POPTOWN_COMPONENT_DECL(CloseWindowAfterTime, engine::Behaviour, uiID, time)
};
