#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class SpriteRenderer;
class TextMesh;
} // namespace engine

// A gate on a plate: applies its operation and number to the score when the character runs through it.
class Door : public engine::Behaviour {
public:
    enum class Type : int { IDLE = 0, MOVE = 1 };
    enum class CountType : int { PLUS = 0, SUBSTRACT = 1, MULTIPLY = 2, DIVIDE = 3, ACTOR = 4 };

    static constexpr const char* scoreUpEffectPath = "Assets/PackResources/Effect/PlayerFX/ScoreUpEffect.prefab";
    static constexpr const char* happyEmojiPath = "Assets/PackResources/Effect/PlayerFX/HappyEmoji.prefab";
    static constexpr const char* scoreDownEffectPath = "Assets/PackResources/Effect/PlayerFX/ScoreDownEffect.prefab";

    float speed = 1;
    Type type = Type::IDLE;
    engine::Ref<Door> bro;
    CountType countType = CountType::PLUS;
    bool usePercent = false;
    bool spcialDoor = false;
    bool useKG = false;
    engine::Ref<engine::TextMesh> textMesh;
    // The rival's looks, each a sprite with a text child: blue when the character is at least as heavy.
    engine::Ref<engine::SpriteRenderer> actorRed, actorBlue;
    float doorNum = 0;
    float doorExceptValue = 0;
    glm::vec3 moveDir{-1, 0, 0};

    // The gate's label as written by SetDoorNum (textMesh shows it; for a rival, both looks' texts).
    const std::string& label() const { return labelText; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // An ordinary gate's number, from its special neighbour or from the plate system's ranges.
    void GetNormalDoorNum();
    void GetSpecailNum(float num);
    void SetExceptValue(float num) { doorExceptValue = num; }
    // Normalises doorNum and writes the label.
    void SetDoorNum();
    // Applies the gate to the score, shows its effects and removes it.
    void TriggerEnter();

    // The label for a number, without changing the gate (the number already normalised).
    static std::string FormatLabel(CountType countType, float v, bool usePercent, bool useKG);
    // x rounded to `places` decimals, halves away from zero, from its 7 significant digits; no trailing zeros.
    static std::string RoundText(float x, int places);
    // x in the general float format: up to 7 significant digits, no trailing zeros.
    static std::string FloatText(float x);

    // Content names the component by its "type" key, so the gate's own type is written "doorType" there.
    static const engine::TypeInfo& StaticTypeInfo();
    const engine::TypeInfo& GetTypeInfo() const override { return StaticTypeInfo(); }
    using ReflectedType_ = Door;

private:
    bool BlueShown() const;
    void UpdateActorLook();
    static void ShowLook(engine::SpriteRenderer* look, bool shown);
    void UpdateMove();

    std::string labelText;
};

POPTOWN_ENUM(Door::Type, IDLE, MOVE)
POPTOWN_ENUM(Door::CountType, PLUS, SUBSTRACT, MULTIPLY, DIVIDE, ACTOR)
