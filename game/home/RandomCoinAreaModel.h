#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"
#include "game/player/TroopMatrix.h"

// One random coin spot: a marker while a coin waits here, a small stack once the character steps on it.
class RandomCoinAreaModel : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> coin;
    engine::Ref<TroopMatrix> troopMatrix;
    engine::Ref<engine::GameObject> money;
    int moneyNum = 0;
    bool canPickMoney = false;

    void Awake() override;
    void MakeCoin(int value);
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    POPTOWN_COMPONENT_DECL(RandomCoinAreaModel, engine::Behaviour, coin, troopMatrix, money, moneyNum)
};
