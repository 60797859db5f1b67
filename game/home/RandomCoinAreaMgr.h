#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/ReflectDecl.h"
#include "game/core/MonoSingleton.h"

class RandomCoinAreaModel;

// Shows a coin marker at a random spot near the character from time to time, at most maxCoinNum at once.
class RandomCoinAreaMgr : public MonoSingleton<RandomCoinAreaMgr> {
public:
    int firstCoinInterval = 0;
    int makeCoinInterval = 0;
    int afterPickUpInterval = 0;
    int radius = 0;
    int maxCoinNum = 3;
    int moneyAmount = 0;
    int coinNum = 0;
    int interval = 0;
    int startTime = 0;
    int nowTime = 0;
    std::vector<engine::Ref<RandomCoinAreaModel>> totalCoinAreaModels;
    std::vector<RandomCoinAreaModel*> coinAreaModels;

    void Awake() override;
    void Update() override;
    void AfterPickMoney();
    void SetCoinAreaModelsList();

    // UTC seconds since 1970 as the manager counts them.
    static int Now();

    POPTOWN_COMPONENT_DECL(RandomCoinAreaMgr, engine::Behaviour, firstCoinInterval, makeCoinInterval, afterPickUpInterval,
                      radius, maxCoinNum)
};
