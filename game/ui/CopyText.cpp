/*
 * Copies the source's string every frame onto the object's own text mesh or, failing that, its
 * screen text.
 */
#include "game/ui/CopyText.h"

#include "engine/reflect/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void CopyText::Update() {
    const auto* source = textMesh.get();
    if (!source) return;
    // A mesh that is itself the source is passed over, so a text is not copied onto itself.
    if (auto* own = GetComponent<engine::TextMesh>(); own && own != source) own->SetText(source->text);
    else if (auto* screen = GetComponent<engine::Text>()) screen->SetText(source->text);
}

POPTOWN_REFLECT(CopyText)
