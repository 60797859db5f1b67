#include "HomeFixture.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "game/home/SkinSystem.h"
#include "game/home/UnlockSkinAreaModel.h"
#include "game/save/FileUtils.h"

// A money skin paid over two visits (the carry limit is below its price) is worn at once, and a
// moment later the character stands in it, driven by the new model's animator, carrying its pile.
TEST_F(HomeScene, AMoneySkinPaidOverTwoVisitsIsWornAndTheCharacterChangesIntoIt) {
    EnterHome([] { PlayerSystem::Instance().OnChangeMoney(1000); });
    auto* pad = Find<UnlockSkinAreaModel>("SkinPad_2"); // 2000
    ASSERT_TRUE(pad);
    const glm::vec3 p = pad->transform()->position();
    ASSERT_TRUE(WalkTo(p.x, p.z + 3.5f, 0.5f));
    ASSERT_TRUE(WalkTo(p.x, p.z, 0.5f));
    ASSERT_TRUE(WaitFor([] { return PlayerData::Instance().curMoney == 0; }, 3));
    EXPECT_EQ(pad->data->CurCount(), 1000);
    EXPECT_EQ(pad->textCost->text, "$ 1k/2k");
    ASSERT_TRUE(WalkTo(p.x, p.z + 3.5f, 0.5f));
    EXPECT_EQ(FileUtils::GetJsonFileData("SkinInfo", ".bin").value()["2"].value("CurCount", -1), 1000)
        << "paid money is saved as it is paid";
    PlayerSystem::Instance().OnChangeMoney(1000);
    ASSERT_TRUE(WalkTo(p.x, p.z, 0.5f));
    ASSERT_TRUE(WaitFor([&] { return pad->data->isUnlock(); }, 3));
    EXPECT_EQ(PlayerData::Instance().curSkinID, 2);
    EXPECT_EQ(pad->textDesc->text, "Wearing");
    EXPECT_FALSE(PlayerSystem::Instance().canControl) << "held while the character changes";
    game().Seconds(1.2);
    PlayerSystem& player = PlayerSystem::Instance();
    ASSERT_TRUE(player.charPrefab);
    EXPECT_EQ(player.charPrefab->name(), "Skin_2");
    EXPECT_EQ(control->animator.get(), player.charPrefab->GetComponentInChildren<engine::Animator>(true));
    EXPECT_TRUE(player.canControl);
    EXPECT_TRUE(player.bucketPrefab);
}
