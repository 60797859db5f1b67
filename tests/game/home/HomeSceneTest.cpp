#include "HomeFixture.h"

#include "game/home/BuildingModel.h"
#include "game/home/MakeMoneyBuild.h"
#include "game/home/PopcornMachine.h"
#include "game/home/RandomCoinAreaMgr.h"
#include "game/home/UnlockBuildingArea.h"
#include "game/home/UnlockSkinAreaModel.h"
#include "game/home/UpgradeAreaModel.h"

TEST_F(HomeScene, LoadsEveryEconomyObjectWithoutAFault) {
    EnterHome();
    for (auto& l : game().log().Texts(engine::LogLevel::Error))
        if (l.rfind("no json file in:", 0) != 0) ADD_FAILURE() << l; // a fresh player's saves
    for (auto& l : game().log().Texts(engine::LogLevel::Warning)) ADD_FAILURE() << l;
    int buildings = 0;
    for (int id = 1; id <= 12; ++id) buildings += Find<BuildingModel>("Building_" + std::to_string(id)) != nullptr;
    EXPECT_EQ(buildings, 12);
    for (int kind = 1; kind <= 5; ++kind) EXPECT_TRUE(Find<UpgradeAreaModel>("UpgradePad_" + std::to_string(kind)));
    for (int id = 1; id <= 6; ++id) EXPECT_TRUE(Find<UnlockSkinAreaModel>("SkinPad_" + std::to_string(id)));
    EXPECT_TRUE(Find<PopcornMachine>("PopcornMachine"));
    EXPECT_TRUE(RandomCoinAreaMgr::Instance);
    EXPECT_EQ(RandomCoinAreaMgr::Instance->totalCoinAreaModels.size(), 20u);
}
