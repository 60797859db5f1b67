#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/reflect/ReflectDecl.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

// Fills a screen text and/or a world text from a text key on its first update.
class SetLanguageValue : public engine::Behaviour {
public:
    std::string csvKey;
    engine::Ref<engine::Text> language;
    engine::Ref<engine::TextMesh> languageMesh;

    void Start() override;

    POPTOWN_COMPONENT_DECL(SetLanguageValue, engine::Behaviour, csvKey, language, languageMesh)
};
