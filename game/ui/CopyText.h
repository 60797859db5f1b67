#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"
#include "engine/ui/TextMesh.h"

// Mirrors another text every frame onto the text on its own object (a shadow or outline copy).
class CopyText : public engine::Behaviour {
public:
    engine::Ref<engine::TextMesh> textMesh;

    void Update() override;

    POPTOWN_COMPONENT_DECL(CopyText, engine::Behaviour, textMesh)
};
