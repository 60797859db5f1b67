#include "engine/ui/Graphic.h"

#include "engine/reflect/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Rect Graphic::worldRect() const { return RectTransform::LayoutRectOf(transform()); }

POPTOWN_REFLECT(Graphic)

} // namespace engine
