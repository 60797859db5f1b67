#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/reflect/Reflect.h"

// Fills the text widgets of its object from a text key on its first update.
class SetLanguageValue : public engine::Behaviour {
public:
    std::string csvKey;
    // The text the key gave on the first update (empty for a missing key).
    std::string text;

    void Start() override;

    POPTOWN_COMPONENT(SetLanguageValue, engine::Behaviour, csvKey)
};
