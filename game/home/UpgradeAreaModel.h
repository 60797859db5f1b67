#pragma once
#include <cstdint>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"
#include "engine/ui/TextMesh.h"
#include "game/ui/ProgressMask.h"

class AbilityModel;

// The pad that sells one ability's levels: coins paid here count toward the next level, one level per visit.
class UpgradeAreaModel : public engine::Behaviour {
public:
    int abilityType = 0;
    engine::Ref<engine::TextMesh> textName;
    engine::Ref<engine::TextMesh> textNextValue;
    engine::Ref<engine::TextMesh> textCurValue;
    engine::Ref<engine::TextMesh> textCost;
    engine::Ref<ProgressMask> progressMask;
    int nowLevel = 0;
    AbilityModel* model = nullptr;
    bool isInArea = false;
    bool isUpLevel = false;
    engine::Ref<engine::Animation> anim;

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void RefreshUI();
    void OnCostValueChange(int count);
    void CheckCostMoney();
    void levelChangeCallBack(int nId);
    void UploadSDKData(int num);

    // "1500" for amounts (kinds 1 and 5), "x1.05" / "x1.2" / "x2" for factors in hundredths.
    static std::string ValueText(int kind, int value);
    // The analytics line of a level bought.
    std::string UpgradeEventText() const;

    POPTOWN_COMPONENT_DECL(UpgradeAreaModel, engine::Behaviour, abilityType, textName, textNextValue, textCurValue, textCost,
                      progressMask, anim, RefreshUI)

private:
    uint64_t levelToken_ = 0;
    // A value text and what it was made from: the values change only with a level, the pad is
    // refreshed with every coin paid.
    struct ShownValue {
        bool made = false;
        int kind = 0, value = 0;
        std::string text;
    };
    ShownValue curShown_, nextShown_;
    static const std::string& ValueTextOf(ShownValue& shown, int kind, int value);
};
