/*
 * Boots the game, enters the home scene through the fixture and checks the scene as a whole
 * instead of single rules. One test looks for the economy objects by name and reads the log for
 * faults; the other opens every building, gathers the pads' ground rectangles and compares them
 * pair by pair. Both depend on EnterHome having finished its hand-over, since the searches go
 * through the active scene.
 */
#include "HomeFixture.h"

#include <cstdio>

#include "engine/physics/BoxCollider.h"
#include "game/home/BuildingModel.h"
#include "game/home/MakeMoneyBuild.h"
#include "game/home/PopcornMachine.h"
#include "game/home/RandomCoinAreaMgr.h"
#include "game/home/UnlockBuildingArea.h"
#include "game/home/UnlockSkinAreaModel.h"
#include "game/home/UpgradeAreaModel.h"
#include "game/tables/CSVNextLevelDoorConfig.h"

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

// Every pad of the home stands clear of every other pad and of the door's places in the door table:
// a character on one pad is never on two, and the door has its room.
TEST_F(HomeScene, PadsDoNotOverlapEachOtherOrTheDoorPlaces) {
    // The callback runs before the home loads, so the scene starts with the buildings already paid
    // for. The check comes last, once all prices and the level are set, because a building can
    // depend on either.
    EnterHome([] {
        // Every building open, so the producers are out too (their pads appear with the building).
        for (int id = 1; id <= 12; ++id) {
            BuildingData* b = BuildingSystem::Instance().GetBuildingData(id);
            b->ChangeUnlockMoney(b->item->nTargetMoney);
        }
        PlayerData::Instance().nMaxLevelID = 20;
        BuildingSystem::Instance().CheckAllBd();
    });
    struct Rect {
        std::string name;
        glm::vec2 lo, hi;
    };
    std::vector<Rect> pads;
    // A failed ASSERT leaves only this lambda, not the test; the missing pad then also shows in
    // the count below.
    auto add = [&](engine::Component* c, const std::string& kind) {
        auto* box = c->gameObject()->GetComponent<engine::BoxCollider>();
        ASSERT_TRUE(box) << kind;
        const glm::vec3 p = c->transform()->position() + box->GetCenter();
        const glm::vec3 h = box->GetSize() * c->transform()->lossyScale() * 0.5f;
        pads.push_back({kind + " " + c->gameObject()->name() + " at " + std::to_string(p.x) + "," + std::to_string(p.z),
                        {p.x - h.x, p.z - h.z},
                        {p.x + h.x, p.z + h.z}});
    };
    for (auto* root : engine::SceneManager::GetActiveScene()->GetRootGameObjects()) {
        for (auto* c : root->GetComponentsInChildren<MakeMoneyBuild>()) add(c, "producer");
        for (auto* c : root->GetComponentsInChildren<UpgradeAreaModel>()) add(c, "upgrade");
        for (auto* c : root->GetComponentsInChildren<UnlockSkinAreaModel>()) add(c, "skin");
        for (auto* c : root->GetComponentsInChildren<PopcornMachine>()) add(c, "machine");
        for (auto* c : root->GetComponentsInChildren<UnlockBuildingArea>(true)) add(c, "unlock");
    }
    EXPECT_EQ(pads.size(), 12u + 5u + 6u + 1u + 12u);
    for (const auto& row : CSVNextLevelDoorConfig::Instance().Items()) {
        float x = 0, y = 0, z = 0;
        ASSERT_EQ(std::sscanf(row.nextPosition.c_str(), "%f|%f|%f", &x, &y, &z), 3);
        // A door place is a point in the table and is given a square of 3 by 3 around it. Door
        // places join the same list, so they are compared with each other as well.
        pads.push_back({"door place " + row.nextPosition, glm::vec2(x, z) - 1.5f, glm::vec2(x, z) + 1.5f});
    }
    for (size_t i = 0; i < pads.size(); ++i)
        for (size_t j = i + 1; j < pads.size(); ++j) {
            const Rect &a = pads[i], &b = pads[j];
            // The comparisons are strict, so pads that merely share an edge pass: one ending at x
            // = 1.5 and one starting there do not overlap.
            const bool overlap = a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
            EXPECT_FALSE(overlap) << a.name << " overlaps " << b.name;
        }
}
