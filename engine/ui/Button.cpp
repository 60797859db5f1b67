/*
 * Gates a click: a disabled, inactive or non-interactable button calls no listeners.
 */
#include "engine/ui/Button.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

POPTOWN_REFLECT(Button)

} // namespace engine
