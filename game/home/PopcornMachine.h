#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/reflect/ReflectDecl.h"
#include "game/player/TroopMatrix.h"

// Turns the popcorn brought back from the runner into coins, one unit of score per unit of money,
// and pays them out to the character once the conversion is over.
class PopcornMachine : public engine::Behaviour {
public:
    static constexpr const char* convertSound = "Assets/PackResources/Audio/sfx_convertcorn.ogg";

    engine::Ref<engine::GameObject> wall;
    engine::Ref<engine::GameObject> makeMoneyArea;
    float gainTime = 2;
    float makeMoneyInterval = 0.1f;
    engine::Ref<TroopMatrix> troopMatrix;
    int moneyNumInMachine = 0;

    void Start() override;
    void StartChangeMoney();
    engine::Routine ExChangePopcorn();
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    bool converting() const { return converting_; }

    POPTOWN_COMPONENT_DECL(PopcornMachine, engine::Behaviour, wall, makeMoneyArea, gainTime, makeMoneyInterval, troopMatrix,
                      StartChangeMoney)

private:
    // One conversion tick; false once the score is used up and the routine ends.
    bool Tick(int percecond, const std::vector<int>& guides);
    bool converting_ = false;
    bool converted_ = false; // a conversion has ended: the wall stays down
};
