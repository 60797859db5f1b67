#include "engine/ui/Button.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

} // namespace engine
