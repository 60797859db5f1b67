#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/reflect/ReflectDecl.h"

#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/TextMesh.h"

// A floating score tip ("+200g"): it goes by itself after `time` seconds.
class SocreTipsFX : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> textBG;
    engine::Ref<engine::TextMesh> textMesh;
    float time = 0.5f;

    void OnEnable() override;
    void OnDestroy() override;

    POPTOWN_COMPONENT_DECL(SocreTipsFX, engine::Behaviour, textBG, textMesh, time)

private:
    engine::Routine ReleaseLater();
    void ReleaseSelf();
};
