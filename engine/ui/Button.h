#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/reflect/ReflectDecl.h"

namespace engine {

class Graphic;

// Calls its listeners when a touch goes down and up on it (see UIEventSystem). Its touch area is
// the graphics on its object and below it.
class Button : public Behaviour {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Event<> onClick;

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    // What a completed click does: the listeners, when interactable.
    void Press();

    POPTOWN_COMPONENT_DECL(Button, Behaviour, interactable, targetGraphic, Press)
};

} // namespace engine
